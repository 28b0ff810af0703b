// tirmo in any element of a page: start(element, options) runs the program in an xterm.js terminal
// of 80x25 cells and returns
//   { terminal, putTariff(bytes), getTariff(), check(), ended, restart() }
// in the language of options.language (fi or en; by default the browser's first of those)
// where `terminal` is the xterm.js Terminal (its buffer is what the screen shows), putTariff puts
// the bytes of a tariff file where the program reads it at its next calculation, getTariff gives
// them back, check runs `tirmo --check` on them in an instance of its own, and `ended` is a promise
// of { status, failure } (failure: the program's one line, or null) for the run under way; restart
// starts the program again in the same terminal and renews `ended`.
//
// The program's file system is its own memory: one directory, /tirmo, holding tirmo.cfg and the
// examples/ directory with the example tariff file; the program starts there.
import createTirmo from "./tirmo.js";

const here = new URL(".", import.meta.url);
const kHome = "/tirmo";
const kTariff = kHome + "/tirmo.cfg";

// The 16 text-mode colours as the CGA showed them, in xterm.js's ANSI order. The program gives
// its colours as direct colours, so these only colour what it leaves in the default colours.
const kDosTheme = {
  foreground: "#aaaaaa", background: "#000000", cursor: "#aaaaaa", cursorAccent: "#000000",
  black: "#000000", red: "#aa0000", green: "#00aa00", yellow: "#aa5500", blue: "#0000aa",
  magenta: "#aa00aa", cyan: "#00aaaa", white: "#aaaaaa", brightBlack: "#555555",
  brightRed: "#ff5555", brightGreen: "#55ff55", brightYellow: "#ffff55", brightBlue: "#5555ff",
  brightMagenta: "#ff55ff", brightCyan: "#55ffff", brightWhite: "#ffffff",
};

function loadScript(name) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = new URL(name, here).href;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${name} did not load`));
    document.head.append(script);
  });
}

let compiled = null;
// The program's WebAssembly, compiled once for every instance the page makes.
function compiledProgram() {
  compiled ??= WebAssembly.compileStreaming(fetch(new URL("tirmo.wasm", here)));
  return compiled;
}

// Starts fetching and compiling what every instance needs, for a page that has other things to
// wait for before it calls start.
export function prepare() {
  compiledProgram();
  exampleTariff();
}

let example = null;
function exampleTariff() {
  example ??= fetch(new URL("examples/tirmo.cfg", here)).then((response) => {
    if (!response.ok) throw new Error("the example tariff file did not load");
    return response.arrayBuffer().then((buffer) => new Uint8Array(buffer));
  });
  return example;
}

// One instance of the program in `language` (fi or en), its file system laid out, its output
// lines collected. `extra` joins the module's settings (the terminal's hooks).
const kLocales = { fi: "fi_FI.UTF-8", en: "C.UTF-8" };
// Where the program's build put the Finnish catalogue (cmake/Web.cmake), from the root down.
const kCataloguePath = ["/", "/usr", "/usr/share", "/usr/share/locale", "/usr/share/locale/fi",
  "/usr/share/locale/fi/LC_MESSAGES", "/usr/share/locale/fi/LC_MESSAGES/tirmo.mo"];

async function instance(tariff, language, extra = {}) {
  const program = await compiledProgram();
  const examples = await exampleTariff();
  const output = [];
  const problems = [];
  const module = await createTirmo({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(program, imports).then((made) => receive(made));
      return {};
    },
    // The messages outside the screens in the page's language: Finnish or English.
    preRun: [(made) => Object.assign(made.ENV, { LANG: kLocales[language], LANGUAGE: "" })],
    print: (line) => output.push(line),
    printErr: (line) => problems.push(line),
    ...extra,
  });
  const fs = module.FS;
  // The module's file system makes every directory writable by all, which the program rightly
  // takes as a place anyone could have put a catalogue in: the catalogue's path is the system's.
  for (const path of kCataloguePath) fs.chmod(path, 0o755);
  fs.mkdir(kHome);
  fs.mkdir(kHome + "/examples");
  fs.writeFile(kHome + "/examples/tirmo.cfg", examples);
  fs.writeFile(kTariff, tariff ?? examples);
  fs.chdir(kHome);
  return { module, output, problems };
}

// The first of the browser's languages that the program has: Finnish or English.
export function pageLanguage(languages = navigator.languages ?? [navigator.language]) {
  for (const language of languages) {
    const primary = String(language).toLowerCase().split("-")[0];
    if (primary === "fi" || primary === "en") return primary;
  }
  return "en";
}

function lineEndsAlone(bytes) {
  return bytes.some((byte, at) => byte === 0x0a && (at === 0 || bytes[at - 1] !== 0x0d));
}

// Bytes beyond ASCII that are all UTF-8 as it is written, which code page 437 text hardly ever is.
function isWiderUtf8(bytes) {
  if (!bytes.some((byte) => byte >= 0x80)) return false;
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    return true;
  } catch {
    return false;
  }
}

// The keys xterm.js sends (onData), kept until the program asks; each chunk is whole keys.
class KeyQueue {
  constructor() {
    this.chunks = [];
    this.waiting = null;
    this.encoder = new TextEncoder();
  }
  push(text) {
    this.chunks.push(this.encoder.encode(text));
    if (this.waiting) {
      const wake = this.waiting;
      this.waiting = null;
      wake();
    }
  }
  clear() {
    this.chunks = [];
  }
  // As many of the next chunk's bytes as `size`; `whole` when its end is among them.
  async take(size) {
    while (this.chunks.length === 0) await new Promise((resolve) => (this.waiting = resolve));
    const chunk = this.chunks[0];
    if (chunk.length <= size) {
      this.chunks.shift();
      return { bytes: chunk, whole: true };
    }
    this.chunks[0] = chunk.subarray(size);
    return { bytes: chunk.subarray(0, size), whole: false };
  }
}

export async function start(element, options = {}) {
  if (typeof globalThis.Terminal === "undefined") await loadScript("xterm.js");
  if (typeof globalThis.CanvasAddon === "undefined") await loadScript("addon-canvas.js");
  const terminal = new globalThis.Terminal({
    cols: 80,
    rows: 25,
    theme: kDosTheme,
    fontFamily: options.fontFamily ?? '"DejaVu Sans Mono", "Liberation Mono", monospace',
    fontSize: options.fontSize ?? 16,
    lineHeight: 1,
    letterSpacing: 0,
    scrollback: 0,
    cursorBlink: true,
    customGlyphs: true,
    screenReaderMode: true,
    allowProposedApi: false,
  });
  terminal.open(element);
  // The canvas renderer draws the box characters itself, so that their lines join across cells.
  terminal.loadAddon(new globalThis.CanvasAddon.CanvasAddon());

  const keys = new KeyQueue();
  const language = options.language ?? pageLanguage();
  let tariff = options.tariff ?? null;
  let running = null;

  const session = {
    terminal,
    ended: null,
    // The program reads the file anew at each calculation.
    async putTariff(bytes) {
      tariff = bytes === null ? null : new Uint8Array(bytes);
      const shown = tariff ?? (await exampleTariff());
      running?.module.FS.writeFile(kTariff, shown);
    },
    async getTariff() {
      return tariff ?? (await exampleTariff());
    },
    // tirmo --check on the tariff file, in an instance of its own: { status, report, problems }.
    async check() {
      const checker = await instance(tariff, language);
      const status = await checker.module.runProgram(["--check", "tirmo.cfg"]);
      return { status, report: checker.output.join("\n"), problems: checker.problems.join("\n") };
    },
    // Whether the bytes are what the program does not read as meant: UTF-8 beyond ASCII, or lines
    // ended by LF alone.
    needsConversion(bytes) {
      return lineEndsAlone(bytes) || isWiderUtf8(bytes);
    },
    // The bytes as the program reads them: UTF-8 characters as code page 437 (a character it lacks
    // as "?"), every line ended by CR LF. In an instance of its own, never the one waiting for a key.
    async convertForTirmo(bytes) {
      const { module } = await instance(null, language);
      let text = bytes;
      if (isWiderUtf8(bytes)) {
        const characters = [...new TextDecoder("utf-8").decode(bytes)];
        text = Uint8Array.from(characters, (character) => {
          const code = character.codePointAt(0);
          return code < 0x80 ? code : module._tirmo_code_page_437_byte(code) || 0x3f;
        });
      }
      const out = [];
      text.forEach((byte, at) => {
        if (byte === 0x0a && (at === 0 || text[at - 1] !== 0x0d)) out.push(0x0d);
        out.push(byte);
      });
      return Uint8Array.from(out);
    },
    restart() {
      session.ended = run();
      return session.ended;
    },
  };

  terminal.onData((data) => keys.push(data));

  async function run() {
    keys.clear();
    terminal.reset();
    let made;
    try {
      made = await instance(tariff, language, {
        tirmoTerminal: {
          write: (bytes) => terminal.write(bytes),
          keys: (size) => keys.take(size),
        },
      });
    } catch (error) {
      return { status: 1, failure: `tirmo: ${error.message ?? error}` };
    }
    running = made;
    terminal.focus();
    try {
      const status = await made.module.runProgram([]);
      return { status, failure: status === 0 ? null : made.problems.at(-1) ?? null };
    } catch (error) {
      return { status: 1, failure: made.problems.at(-1) ?? `tirmo: ${error.message ?? error}` };
    } finally {
      running = null;
    }
  }

  session.ended = run();
  return session;
}

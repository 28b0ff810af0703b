// tirmo in any element of a page: start(element, options) runs the program in an xterm.js terminal
// of 80x25 cells and returns
//   { terminal, putTariff(bytes), getTariff(), check(language), ended, restart() }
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

let example = null;
function exampleTariff() {
  example ??= fetch(new URL("examples/tirmo.cfg", here)).then((response) => {
    if (!response.ok) throw new Error("the example tariff file did not load");
    return response.arrayBuffer().then((buffer) => new Uint8Array(buffer));
  });
  return example;
}

// One instance of the program, its file system laid out, its output lines collected. `extra`
// joins the module's settings (the terminal's hooks, the environment).
async function instance(tariff, extra = {}) {
  const program = await compiledProgram();
  const examples = await exampleTariff();
  const output = [];
  const problems = [];
  const module = await createTirmo({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(program, imports).then((made) => receive(made));
      return {};
    },
    print: (line) => output.push(line),
    printErr: (line) => problems.push(line),
    ...extra,
  });
  const fs = module.FS;
  fs.mkdir(kHome);
  fs.mkdir(kHome + "/examples");
  fs.writeFile(kHome + "/examples/tirmo.cfg", examples);
  fs.writeFile(kTariff, tariff ?? examples);
  fs.chdir(kHome);
  return { module, output, problems };
}

// The C library's language for an instance: Finnish or English, as the page's language is.
function environmentFor(language) {
  return (env) => {
    env.LANG = language === "fi" ? "fi_FI.UTF-8" : "C.UTF-8";
    env.LANGUAGE = language === "fi" ? "fi" : "en";
  };
}

// The first of the browser's languages that the program has: Finnish or English.
export function pageLanguage(languages = navigator.languages ?? [navigator.language]) {
  for (const language of languages) {
    const primary = String(language).toLowerCase().split("-")[0];
    if (primary === "fi" || primary === "en") return primary;
  }
  return "en";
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
    async check(language = pageLanguage()) {
      const checker = await instance(tariff, { preRun: [(m) => environmentFor(language)(m.ENV)] });
      const status = await checker.module.runProgram(["--check", "tirmo.cfg"]);
      return { status, report: checker.output.join("\n"), problems: checker.problems.join("\n") };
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
      made = await instance(tariff, {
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

// The web page in a real browser: Debian's Chromium, headless, driven by puppeteer-core, the
// screen read from xterm.js's buffer (window.tirmo.terminal) and compared with the golden screens
// the console model's tests keep. Every page a test opens must get through without one console
// error, page error or failed request.
//
//   node --test tests/web/page_test.mjs
//
// with TIRMO_WEB (the built page, build/web), TIRMO_TARIFF_FIXTURE (the tests' tariff file, as
// write_tariff_fixture writes it), TIRMO_NODE_MODULES (where npm ci put puppeteer-core) and
// optionally TIRMO_CHROMIUM (the browser; else chromium on PATH) and TIRMO_PICTURE (where to put a
// picture of the page for the README).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../../scripts/serve-web.mjs";

const kRoot = fileURLToPath(new URL("../..", import.meta.url));
const require = createRequire(
  join(resolve(process.env.TIRMO_NODE_MODULES ?? join(kRoot, "build/node/node_modules")), "tests"));
const puppeteer = require("puppeteer-core");
const kFixture = readFileSync(process.env.TIRMO_TARIFF_FIXTURE);
const kGoldenDir = join(kRoot, "tests/golden");

// The golden screen's rows of characters and attribute per cell, and its cursor.
function loadGolden(name) {
  const lines = readFileSync(join(kGoldenDir, `${name}.screen`), "utf8").split("\n");
  const [, row, column] = lines[0].split(" ");
  const text = [];
  const attributes = [];
  for (const line of lines.slice(1)) {
    const shown = /^(\d\d) \|(.*)\|$/u.exec(line);
    if (shown) text.push([...shown[2]]);
    const runs = /^attr (\d\d) (.*)$/.exec(line);
    if (runs) {
      const cells = new Array(80);
      const marks = runs[2].split(" ").map((mark) => mark.split(":"));
      marks.forEach(([start, attribute], index) => {
        const end = index + 1 < marks.length ? Number(marks[index + 1][0]) : 81;
        for (let cell = Number(start); cell < end; cell += 1) cells[cell - 1] = parseInt(attribute, 16);
      });
      attributes.push(cells);
    }
  }
  return { text, attributes, cursor: [Number(row), Number(column)] };
}

// What xterm.js shows: each cell's character and text-mode attribute (the DOS colour numbers of
// its direct colours), and the cursor.
function readScreen(page) {
  return page.evaluate(() => {
    const kPalette = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500,
      0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
    const terminal = window.tirmo?.terminal;
    if (!terminal) return null;
    const buffer = terminal.buffer.active;
    const colour = (rgb, isDefault, fallback) => (isDefault ? fallback : kPalette.indexOf(rgb));
    const text = [];
    const attributes = [];
    for (let row = 0; row < 25; row += 1) {
      const line = buffer.getLine(row);
      const characters = [];
      const cells = [];
      for (let column = 0; column < 80; column += 1) {
        const cell = line.getCell(column);
        characters.push(cell.getChars() || " ");
        const foreground = colour(cell.getFgColor(), cell.isFgDefault(), 7);
        const background = colour(cell.getBgColor(), cell.isBgDefault(), 0);
        cells.push((cell.isBlink() ? 0x80 : 0) | (background << 4) | foreground);
      }
      text.push(characters);
      attributes.push(cells);
    }
    return { text, attributes, cursor: [buffer.cursorY + 1, buffer.cursorX + 1] };
  });
}

// Each differing cell, as the model's tests describe them; a blank's foreground is never seen.
function differences(expected, shown) {
  if (!shown) return ["no terminal on the page"];
  const found = [];
  for (let row = 0; row < 25; row += 1) {
    for (let column = 0; column < 80; column += 1) {
      const want = expected.text[row][column];
      const got = shown.text[row][column];
      const wantAttribute = expected.attributes[row][column];
      const gotAttribute = shown.attributes[row][column];
      const blank = want === " " && got === " ";
      const same = blank ? (wantAttribute & 0x70) === (gotAttribute & 0x70) : wantAttribute === gotAttribute;
      if (want !== got || !same) {
        found.push(`row ${row + 1} column ${column + 1}: expected '${want}' ` +
          `${wantAttribute.toString(16)}, got '${got}' ${gotAttribute.toString(16)}`);
      }
    }
  }
  const rows = (screen) => screen.text.map((cells) => cells.join("")).join("\n");
  return found.length ? [...found.slice(0, 10), "shown:", rows(shown)] : [];
}

async function waitForGolden(page, name, timeout = 10000) {
  const expected = loadGolden(name);
  const deadline = Date.now() + timeout;
  let found;
  do {
    found = differences(expected, await readScreen(page));
    if (found.length === 0) return;
    await new Promise((resolve) => setTimeout(resolve, 25));
  } while (Date.now() < deadline);
  assert.fail(`the page does not show ${name}:\n${found.join("\n")}`);
}

async function waitForText(page, text, timeout = 10000) {
  await page.waitForFunction(
    (wanted) => {
      const buffer = window.tirmo?.terminal.buffer.active;
      if (!buffer) return false;
      for (let row = 0; row < 25; row += 1) {
        if (buffer.getLine(row).translateToString(true).includes(wanted)) return true;
      }
      return false;
    }, { timeout }, text);
}

// Types keys as a user does: \r is Enter, \x1b Esc, \b Backspace.
async function typeKeys(page, keys) {
  const named = { "\r": "Enter", "\x1b": "Escape", "\b": "Backspace" };
  for (const key of keys) {
    if (named[key]) await page.keyboard.press(named[key]);
    else await page.keyboard.type(key);
  }
}

function chromium() {
  if (process.env.TIRMO_CHROMIUM) return process.env.TIRMO_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // the next name
    }
  }
  throw new Error("no chromium on PATH; name the browser in TIRMO_CHROMIUM");
}

let server;
let address;
let browser;
let profile;

before(async () => {
  ({ server, port: address } = await serve(process.env.TIRMO_WEB ?? join(kRoot, "build/web")));
  address = `http://localhost:${address}/`;
  profile = mkdtempSync(join(tmpdir(), "tirmo-chromium-"));
  const flags = ["--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses to start as root, as CI runs; for anyone else it stays on.
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args: flags });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// A page in a browser context of its own (its own storage and service worker), everything that
// goes wrong on it collected; `check()` asserts that nothing did.
async function openPage({ viewport = { width: 1024, height: 768 }, languages } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("requestfailed", (request) =>
    problems.push(`failed request: ${request.url()} ${request.failure()?.errorText}`));
  page.on("response", (response) => {
    if (response.status() >= 400) problems.push(`request: ${response.url()} ${response.status()}`);
  });
  if (languages) {
    await page.evaluateOnNewDocument((list) => {
      Object.defineProperty(navigator, "languages", { get: () => list });
    }, languages);
  }
  await page.setViewport(viewport);
  return {
    page,
    context,
    problems,
    async close() {
      await context.close();
      assert.deepEqual(problems, [], "nothing goes wrong on the page");
    },
  };
}

// The page gives the keyboard back to the screen after each of its controls.
async function backAtTheScreen(page) {
  await page.waitForFunction(() => document.activeElement?.closest("#screen"));
}

async function openTariff(page, bytes, name) {
  const path = join(mkdtempSync(join(tmpdir(), "tirmo-tariff-")), name);
  execFileSync("sh", ["-c", 'cat > "$1"', "sh", path], { input: bytes });
  const input = await page.$("#open");
  await input.uploadFile(path);
  await page.waitForFunction(
    (shown) => document.getElementById("tariff-name").textContent.includes(shown), {}, name)
    .catch(async (error) => {
      console.log(await page.$eval("#tariff-name", (element) => element.textContent));
      throw error;
    });
  await backAtTheScreen(page);
}

describe("the page", () => {
  test("shows the first frame, and the golden screens of a local and a long-distance calculation " +
       "and of the next cycle from a tariff file opened and kept over a reload", async () => {
    const { page, close } = await openPage();
    await page.goto(address);
    const firstFrame = await page.waitForFunction(() => {
      const buffer = window.tirmo?.terminal.buffer.active;
      return buffer?.getLine(1).translateToString(true).includes("TIRMO") && performance.now();
    }, { polling: "raf" });
    console.log(`first frame ${Math.round(await firstFrame.jsonValue())} ms after navigation`);
    await waitForGolden(page, "first_screen");
    // What a screen reader is told: xterm.js's accessibility tree holds the screen's text.
    await page.waitForFunction(() =>
      document.querySelector(".xterm-accessibility-tree")?.textContent.includes("Montako puhelua"));
    // How many animation frames after a key its answer is on the screen.
    const frames = await page.evaluate(() => new Promise((resolve) => {
      const buffer = window.tirmo.terminal.buffer.active;
      const shown = () => buffer.getLine(5).translateToString(true);
      const before = shown();
      let count = 0;
      const look = () => {
        count += 1;
        if (shown() !== before) resolve(count);
        else requestAnimationFrame(look);
      };
      window.tirmo.terminal.input("+", true);
      requestAnimationFrame(look);
    }));
    console.log(`a key's answer on the screen by animation frame ${frames} after it`);
    await typeKeys(page, "-");
    await waitForGolden(page, "first_screen");
    await openTariff(page, kFixture, "hinnat.cfg");
    await page.reload();
    await waitForGolden(page, "first_screen");
    await typeKeys(page, "++\rp*\r");
    await waitForGolden(page, "local_result");
    await typeKeys(page, "\r");
    await waitForGolden(page, "first_screen");
    await typeKeys(page, "+\rk+++\r2");
    await waitForGolden(page, "long_distance_result");
    if (process.env.TIRMO_PICTURE) await page.screenshot({ path: process.env.TIRMO_PICTURE });
    // The example again, read at the next calculation: its charges, not the opened file's.
    await page.click("#example");
    await backAtTheScreen(page);
    await typeKeys(page, "\r++\rp*\r");
    await waitForText(page, "3 markkaa ja 28 penni");
    await close();
  });

  test("a tariff file the program cannot use leads to the recovery, and the examples directory " +
       "to a new cycle", async () => {
    const { page, close } = await openPage();
    await page.goto(address);
    await waitForGolden(page, "first_screen");
    await openTariff(page, Buffer.from("# vain\r\n"), "rikki.cfg");
    // The file is read at the next calculation: the one under way keeps the example's values.
    await typeKeys(page, "\rp*\r");
    await waitForText(page, "2 markkaa ja 78 penni");
    await typeKeys(page, "\r");
    await waitForGolden(page, "recovery_question");
    await typeKeys(page, "xtirmo/examples\r");
    await waitForGolden(page, "first_screen");
    await close();
  });

  test("Esc ends the program at once, the page says so, and a key starts it again", async () => {
    const { page, close } = await openPage();
    await page.goto(address);
    await waitForGolden(page, "first_screen");
    await typeKeys(page, "\x1b");
    await page.waitForFunction(() => !document.getElementById("restart").hidden);
    const status = await page.$eval("#status", (element) => element.textContent);
    assert.match(status, /ended/);
    const shown = await readScreen(page);
    assert.ok(shown.text.every((row) => row.join("").trim() === ""), "the screen is cleared");
    await typeKeys(page, " ");
    await waitForGolden(page, "first_screen");
    await typeKeys(page, "\x1b");
    await page.waitForFunction(() => !document.getElementById("restart").hidden);
    await page.click("#restart");
    await waitForGolden(page, "first_screen");
    await close();
  });

  test("is installable, and starts with the network off after one visit", async () => {
    const { page, close } = await openPage();
    await page.goto(address);
    await waitForGolden(page, "first_screen");
    await page.evaluate(() => navigator.serviceWorker.ready);
    const browserSide = await page.createCDPSession();
    const { installabilityErrors } = await browserSide.send("Page.getInstallabilityErrors");
    // Each test's browser context is an incognito one, where nothing is installed: that alone
    // the page cannot help.
    const against = installabilityErrors.filter((error) => error.errorId !== "in-incognito");
    assert.deepEqual(against, [], "the browser finds nothing in the page against installing it");
    await page.setOfflineMode(true);
    await page.reload();
    await waitForGolden(page, "first_screen");
    await typeKeys(page, "++\rp*\r");
    await waitForText(page, "3 markkaa ja 28 penni");
    await close();
  });

  test("the check view reports on the tariff file as text in the browser's language, and " +
       "converts an LF-ended file", async () => {
    const { page, close } = await openPage({ languages: ["fi-FI", "fi", "en"] });
    await page.goto(address);
    await waitForGolden(page, "first_screen");
    const lfEnded = Buffer.from(readFileSync(process.env.TIRMO_TARIFF_FIXTURE, "latin1")
      .replaceAll("\r\n", "\n"), "latin1");
    await openTariff(page, lfEnded, "unix.cfg");
    await page.click("#show-check");
    await page.waitForFunction(() => !document.getElementById("check").hidden);
    const report = await page.$eval("#report", (element) => element.textContent);
    const markup = await page.$eval("#report", (element) => element.children.length);
    assert.equal(markup, 0, "the report is text");
    assert.match(report, /tirmo\.cfg:1: warning: .*LF/);
    assert.match(report, /tiedosto/, "the report is in the browser's language, Finnish");
    assert.equal(await page.$eval("#convert", (element) => element.hidden), false);
    await page.click("#convert");
    await page.waitForFunction(() => document.getElementById("convert").hidden);
    const converted = await page.evaluate(async () => [...(await window.tirmo.getTariff())]);
    assert.deepEqual(Buffer.from(converted), kFixture);
    assert.equal(await page.$eval("#check-title", (element) => element.textContent),
      "Hintatiedoston tarkistus");
    console.log(`the check of an LF-ended file:\n${report}`);
    await close();
  });

  test("in a phone-sized window the screen fits the width and the key row types the keys",
    async () => {
      const { page, close } = await openPage({
        viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
      });
      await page.goto(address);
      await waitForGolden(page, "first_screen");
      const width = await page.$eval("#screen .xterm-screen", (element) => element.offsetWidth);
      assert.ok(width <= 390, `the screen is ${width} pixels wide`);
      assert.ok(await page.$eval("#keys", (element) => element.offsetHeight > 0), "the key row shows");
      await page.tap('#keys button[data-key="+"]');
      await page.tap('#keys button[data-key="+"]');
      await waitForText(page, "│ 3     │");
      await close();
    });
});

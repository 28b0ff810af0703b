// The page around the program: the tariff file opened, dropped, kept, saved or put back to the
// example; the check view; the end and the restart; the key row; the screen scaled to the window.
import { pageLanguage, prepare, start } from "./tirmo-web.js";

// The program's WebAssembly compiles while the kept tariff file is looked up.
prepare();

const kLabels = {
  en: {
    open: "Open tariff file", save: "Save tariff file", example: "Use the example",
    check: "Check", checkTitle: "Check of the tariff file", close: "Back to the program",
    convert: "Convert for tirmo", restart: "Start again", backspace: "Backspace",
    enter: "Enter", esc: "Esc",
    convertNote: "The file is in UTF-8 or has lines ended by LF alone; tirmo reads code page 437 " +
      "with CR LF line ends. The button converts it, and Save tariff file saves the result.",
    privacy: "The tariff file stays in this browser and is sent nowhere.",
    directories: "The program's file system holds one directory, /tirmo, with tirmo.cfg (the " +
      "file opened here, or the example) and the directory examples with the example tariff " +
      "file; to the program's question of the directory, answer tirmo/examples.",
    ended: "tirmo has ended. Press a key or Start again to start it again.",
    failed: "tirmo stopped: ",
    using: (name) => `Tariff file: ${name}`,
    exampleName: "the example (examples/tirmo.cfg)",
    converted: "Converted; Save tariff file saves it.",
  },
  fi: {
    open: "Avaa hintatiedosto", save: "Tallenna hintatiedosto", example: "Käytä esimerkkiä",
    check: "Tarkista", checkTitle: "Hintatiedoston tarkistus", close: "Takaisin ohjelmaan",
    convert: "Muunna tirmolle", restart: "Käynnistä uudelleen", backspace: "Askelpalautin",
    enter: "Enter", esc: "Esc",
    convertNote: "Tiedosto on UTF-8-muodossa tai sen rivit päättyvät pelkkään LF-merkkiin; " +
      "tirmo lukee koodisivua 437 ja CR LF -rivinvaihtoja. Painike muuntaa tiedoston, ja " +
      "Tallenna hintatiedosto tallentaa tuloksen.",
    privacy: "Hintatiedosto pysyy tässä selaimessa eikä sitä lähetetä minnekään.",
    directories: "Ohjelman tiedostojärjestelmässä on yksi hakemisto, /tirmo, jossa ovat tirmo.cfg " +
      "(tässä avattu tiedosto tai esimerkki) ja hakemisto examples esimerkkihintoineen; kun " +
      "ohjelma kysyy hakemistoa, vastaa tirmo/examples.",
    ended: "tirmo on päättynyt. Paina jotakin näppäintä tai Käynnistä uudelleen.",
    failed: "tirmo pysähtyi: ",
    using: (name) => `Hintatiedosto: ${name}`,
    exampleName: "esimerkki (examples/tirmo.cfg)",
    converted: "Muunnettu; Tallenna hintatiedosto tallentaa sen.",
  },
};

const language = pageLanguage();
const labels = kLabels[language];
document.documentElement.lang = language;
for (const element of document.querySelectorAll("[data-text]")) {
  element.textContent = labels[element.dataset.text];
}
const byId = (id) => document.getElementById(id);

// The opened tariff file, kept in IndexedDB until the example is chosen again.
const kStore = "files";
function database() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open("tirmo", 1);
    request.onupgradeneeded = () => request.result.createObjectStore(kStore);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}
async function stored(action) {
  const db = await database();
  return new Promise((resolve, reject) => {
    const transaction = db.transaction(kStore, action.write ? "readwrite" : "readonly");
    const request = action(transaction.objectStore(kStore));
    transaction.oncomplete = () => resolve(request.result);
    transaction.onerror = () => reject(transaction.error);
  });
}
const loadKept = () => stored((store) => store.get("tariff"));
const keep = (file) => stored(Object.assign((store) => store.put(file, "tariff"), { write: true }));
const forget = () => stored(Object.assign((store) => store.delete("tariff"), { write: true }));

function showTariffName(name) {
  byId("tariff-name").textContent = labels.using(name ?? labels.exampleName);
}

const kept = await loadKept().catch(() => undefined);
let tariffName = kept?.name ?? null;
showTariffName(tariffName);
const session = await start(byId("screen"), { tariff: kept?.bytes ?? null, language });
window.tirmo = session;

// The screen at the largest font size whose cells fit the window in whole pixels: the canvas
// renderer rounds each cell to device pixels, so the size the proportion gives is tried and made
// smaller until it fits. Each size tried redraws the terminal, so the first try is the estimate.
function fitScreen() {
  const screen = byId("screen");
  const width = Math.min(screen.parentElement.clientWidth, window.innerWidth);
  const reserved = document.body.scrollHeight - screen.offsetHeight;
  const height = Math.max(200, window.innerHeight - Math.min(reserved, window.innerHeight / 3));
  const terminal = session.terminal;
  const shown = screen.querySelector(".xterm-screen");
  if (!shown || shown.offsetWidth === 0) return;
  const fits = () => shown.offsetWidth <= width && shown.offsetHeight <= height;
  const scale = Math.min(width / shown.offsetWidth, height / shown.offsetHeight);
  let size = Math.max(6, Math.min(40, Math.floor(terminal.options.fontSize * scale)));
  terminal.options.fontSize = size;
  while (!fits() && size > 6) {
    size -= 1;
    terminal.options.fontSize = size;
  }
}
fitScreen();
window.addEventListener("resize", fitScreen);

// The end of a run, and its restart from a key or the button.
function awaitEnd() {
  session.ended.then(({ failure }) => {
    byId("status").textContent = failure ? labels.failed + failure : labels.ended;
    byId("restart").hidden = false;
    const typed = session.terminal.onData(() => restart());
    function restart() {
      typed.dispose();
      byId("restart").hidden = true;
      byId("status").textContent = "";
      session.restart();
      awaitEnd();
    }
    byId("restart").onclick = restart;
  });
}
awaitEnd();

async function useFile(name, bytes) {
  tariffName = name;
  await session.putTariff(bytes);
  showTariffName(name);
  await keep({ name, bytes });
  session.terminal.focus();
}
byId("open").addEventListener("change", async (event) => {
  const [file] = event.target.files;
  if (file) await useFile(file.name, new Uint8Array(await file.arrayBuffer()));
  event.target.value = "";
});
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", async (event) => {
  event.preventDefault();
  const [file] = event.dataTransfer.files;
  if (file) await useFile(file.name, new Uint8Array(await file.arrayBuffer()));
});
byId("example").addEventListener("click", async () => {
  tariffName = null;
  await session.putTariff(null);
  await forget();
  showTariffName(null);
  session.terminal.focus();
});
byId("save").addEventListener("click", async () => {
  const bytes = await session.getTariff();
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = tariffName ?? "tirmo.cfg";
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
});

// The check view: the checker's report as text, and the conversion where the file needs one.
async function showCheck() {
  const { report, problems } = await session.check();
  byId("report").textContent = [report, problems].filter((part) => part !== "").join("\n");
  const bytes = await session.getTariff();
  const needsConversion = session.needsConversion(bytes);
  byId("convert-note").hidden = !needsConversion;
  byId("convert").hidden = !needsConversion;
  byId("check").hidden = false;
  byId("show-check").setAttribute("aria-expanded", "true");
}
byId("show-check").addEventListener("click", showCheck);
byId("close-check").addEventListener("click", () => {
  byId("check").hidden = true;
  byId("show-check").setAttribute("aria-expanded", "false");
  session.terminal.focus();
});
byId("convert").addEventListener("click", async () => {
  const converted = await session.convertForTirmo(await session.getTariff());
  await useFile(tariffName ?? "tirmo.cfg", converted);
  await showCheck();
  byId("status").textContent = labels.converted;
});

// The key row types into the program as the keyboard would.
for (const button of byId("keys").querySelectorAll("button")) {
  button.addEventListener("click", () => {
    session.terminal.input(button.dataset.key, true);
  });
}

if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}

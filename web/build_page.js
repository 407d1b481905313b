// Puts the page together: web/index.html with the style sheet, the engine (its WebAssembly
// embedded) and the page script written into it, so that one file is the whole edition, and
// the hashes of those inline texts written into its Content-Security-Policy. The page script
// is the modules of web/page/ joined in the order below (each uses those before it) inside
// one function, with the worker's own module (page/worker.js) as the text WORKER_SCRIPT.
// Usage: node web/build_page.js ENGINE_JS OUTPUT_HTML
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

const [engineFile, outputFile] = process.argv.slice(2);
if (!engineFile || !outputFile) {
  console.error("usage: node web/build_page.js ENGINE_JS OUTPUT_HTML");
  process.exit(2);
}
const read = (file) => fs.readFileSync(file, "utf8");
const here = __dirname;

// A script or style text must not close its element early.
function inlined(text, closingTag) {
  if (text.toLowerCase().includes(closingTag)) {
    throw new Error(`${closingTag} inside an inlined text`);
  }
  return text;
}

// Each module, its topic: saving a download; the output lines and the results panel; the
// diagram and its pointer; the worker for the engine's long work (lists, uncertainties); the
// uncertainty's fields, answers and panel; a list's table; the choice of white point and
// observer; lists read, chosen and saved; the fields X, Y, Z; the hue page of the current
// colour; a colour from its designation; the start and the wiring of the controls.
const PAGE_MODULES = ["save.js", "results.js", "diagram.js", "engine_worker.js", "uncertainty.js",
                      "list_table.js", "reference.js", "list.js", "fields.js", "hue_page.js",
                      "designation.js", "main.js"];
const WORKER_MODULE = "worker.js";

const pageModule = (name) => read(path.join(here, "page", name));
const pageScript = [
  "// The page: the window's three commands and lists of colours on the WebAssembly engine. The",
  "// engine reads the fields and the lists (the very code of the command line), writes every",
  "// number text, the report lines, the CSV and the diagram's SVG; this script places texts,",
  "// inserts the engine's pictures and keeps the address in step with the fields.",
  "(function () {",
  '"use strict";',
  `const WORKER_SCRIPT = ${JSON.stringify(pageModule(WORKER_MODULE))};`,
  ...PAGE_MODULES.map((name) => `// ==== page/${name}\n${pageModule(name)}`),
  "})();",
].join("\n");

const template = read(path.join(here, "index.html"));
const pieces = {
  "/*@PAGE_CSS@*/": inlined(read(path.join(here, "page.css")), "</style"),
  "/*@ENGINE_JS@*/": inlined(read(engineFile), "</script"),
  "/*@PAGE_JS@*/": inlined(pageScript, "</script"),
};
for (const marker of Object.keys(pieces)) {
  if (!template.includes(marker)) throw new Error(`${marker} missing in index.html`);
}
const filled = (text) =>
  Object.entries(pieces).reduce((t, [marker, piece]) => t.replace(marker, () => piece), text);

// The Content-Security-Policy lets run only the page's own inline scripts and style sheet:
// the SHA-256 of each element's exact text, as the browser hashes it (UTF-8).
const hashes = { script: [], style: [] };
const elements = /<(script|style)(\s[^>]*)?>([\s\S]*?)<\/\1>/g;
for (const [, name, , text] of template.matchAll(elements)) {
  const digest = crypto.createHash("sha256").update(filled(text), "utf8").digest("base64");
  hashes[name].push(`'sha256-${digest}'`);
}
if (hashes.script.length === 0 || hashes.style.length === 0) {
  throw new Error("no inline script or style sheet found in index.html");
}
let page = filled(template)
  .replace("@SCRIPT_HASHES@", () => hashes.script.join(" "))
  .replace("@STYLE_HASHES@", () => hashes.style.join(" "));
fs.mkdirSync(path.dirname(outputFile), { recursive: true });
fs.writeFileSync(outputFile, page);
console.log(`${outputFile}: ${page.length} characters`);

// The browser edition's engine on a wide file of spectra, in Node (the engine the page and
// its worker run): reading the file as `xyzwsv-cli spectrum` does (the worker's part), the
// first choice of a row (the file read, the plot and the construction drawn) and the next
// choices (the file kept). A benchmark, not a test: it reports, it does not judge.
//
// Usage: node bench/web_spectrum_file.js [ENGINE_JS] [SPECTRA]
//   ENGINE_JS  the engine (default: build/wasm/web/xyzwsv-engine.js; scripts/build-web.sh)
//   SPECTRA    columns of the CSV (default: 2000), each 380..779 nm at 1 nm, two decimals
"use strict";
const path = require("path");

const engineFile = path.resolve(process.argv[2] || "build/wasm/web/xyzwsv-engine.js");
const spectra = Number(process.argv[3] || 2000);

function spectrumFile() {
  const lines = [["nm", ...Array.from({ length: spectra }, (_, i) => `Probe ${i + 1}`)].join(",")];
  for (let nm = 380; nm < 780; ++nm) {
    const values = Array.from({ length: spectra }, (_, i) => (((i * 7 + nm) % 100) / 100).toFixed(2));
    lines.push(`${nm},${values.join(",")}`);
  }
  return new TextEncoder().encode(`${lines.join("\n")}\n`);
}

(async () => {
  const engine = await require(engineFile)();
  const bytes = spectrumFile();
  const time = (run) => {
    const started = process.hrtime.bigint();
    const result = run();
    return { ms: Number(process.hrtime.bigint() - started) / 1e6, result };
  };
  console.log(`${spectra} spectra, 400 wavelengths: ${(bytes.length / 1e6).toFixed(1)} MB`);
  const read = time(() => engine.runSpectrum(bytes, "reflectance"));
  console.log(`read as spectra (CSV of ${read.result.csv.length} bytes): ${read.ms.toFixed(0)} ms`);
  const first = time(() => engine.spectrumRow(bytes, 0, "reflectance", []));
  console.log(`first row chosen: ${first.ms.toFixed(0)} ms`);
  const next = time(() => {
    for (let i = 1; i <= 20; ++i) engine.spectrumRow(bytes, i, "reflectance", []);
  });
  console.log(`next rows chosen: ${(next.ms / 20).toFixed(1)} ms each`);
})();

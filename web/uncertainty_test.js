// The uncertainty in WebAssembly against the command line: for the same inputs and seed the
// engine's uncertaintyLines must give xyzwsv-cli uncertainty's lines, digit for digit, by the
// linear method and by the Monte Carlo method (whose draws come from the counter-based
// generator and our own normal transform, the same bits on every target).
// Usage: node web/uncertainty_test.js ENGINE_JS XYZWSV_CLI
"use strict";
const { execFileSync } = require("child_process");
const path = require("path");

const [engineJs, cli] = process.argv.slice(2);
if (!engineJs || !cli) {
  console.error("usage: node web/uncertainty_test.js ENGINE_JS XYZWSV_CLI");
  process.exit(2);
}

// values, u, r, chromaticity, method (0 auto, 1 linear, 2 Monte Carlo), trials, seed, and
// the same as command-line arguments.
const cases = [
  [[55.0609, 84.1342, 8.3757], [0.2, 0.2, 0.2], [0, 0, 0], false, 0, 0, 0,
   ["55.0609", "84.1342", "8.3757", "--u", "0.2,0.2,0.2"]],
  [[40, 20, 60], [0.5, 0.3, 0.5], [0.5, 0, 0], false, 2, 20000, 5,
   ["40", "20", "60", "--u", "0.5,0.3,0.5", "--r", "0.5,0,0", "--method", "montecarlo",
    "--trials", "20000", "--seed", "5"]],
  [[0.3343, 0.3333, 50], [0.01, 0.01, 0], [0.9, 0, 0], true, 0, 20000, 42,
   ["--xy", "0.3343,0.3333,50", "--uxy", "0.01,0.01,0.9", "--trials", "20000", "--seed", "42"]],
];

require(path.resolve(engineJs))().then((engine) => {
  let failures = 0;
  for (const [v, u, r, chromaticity, method, trials, seed, args] of cases) {
    const list = engine.uncertaintyLines(v[0], v[1], v[2], u[0], u[1], u[2], r[0], r[1], r[2],
                                         chromaticity, method, trials, seed);
    const wasm = [];
    for (let i = 0; i < list.length; ++i) wasm.push(list[i]);
    const native = execFileSync(cli, ["uncertainty", ...args], { encoding: "utf8" })
        .replace(/\n$/, "").split("\n");
    const equal = wasm.length === native.length && wasm.every((line, i) => line === native[i]);
    if (!equal) {
      ++failures;
      console.log(`differs: ${args.join(" ")}`);
      for (let i = 0; i < Math.max(wasm.length, native.length); ++i) {
        if (wasm[i] !== native[i]) console.log(`  native ${native[i]}\n  wasm   ${wasm[i]}`);
      }
    }
  }
  console.log(`${cases.length - failures} of ${cases.length} uncertainty reports equal`);
  process.exit(failures === 0 ? 0 : 1);
});

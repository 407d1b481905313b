// ---- the engine's long work off the page's thread: a worker made of the engine's own script
// and worker.js (WORKER_SCRIPT, written in by build_page.js) runs an engine command, so that
// the page answers while a long list is read or an uncertainty propagated. Where a browser
// makes no such worker, or the worker dies, the page's own engine does the same.

function makeEngineWorker(engine) {
  let worker = null;  // made on the first command; false when the browser makes none
  let requests = 0;
  const pending = new Map();

  function makeWorker() {
    const source = `${document.getElementById("engine-script").textContent}\n${WORKER_SCRIPT}`;
    const made = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
    made.onmessage = (event) => {
      const request = pending.get(event.data.id);
      if (!request) return;
      pending.delete(event.data.id);
      if (event.data.error !== undefined) request.reject(new Error(event.data.error));
      else request.resolve(event.data.answer);
    };
    // A worker that cannot start (or dies) hands its commands back to the page's engine.
    made.onerror = (event) => {
      event.preventDefault();
      worker = false;
      made.terminate();
      for (const request of pending.values()) request.fallBack();
      pending.clear();
    };
    return made;
  }

  // The engine's `command` (runBatch, runSpectrum, batchCsv, spectrumCsv, uncertainty) with
  // the arguments `args`.
  function run(command, args) {
    if (worker === null) {
      try {
        worker = makeWorker();
      } catch (error) {
        worker = false;
      }
    }
    if (worker === false) return Promise.resolve().then(() => engine[command](...args));
    return new Promise((resolve, reject) => {
      const id = ++requests;
      const fallBack = () => {
        try {
          resolve(engine[command](...args));
        } catch (error) {
          reject(error);
        }
      };
      pending.set(id, { resolve, reject, fallBack });
      worker.postMessage({ id, command, args });
    });
  }

  // The commands under way are no longer wanted: a worker busy with them is ended (the next
  // command starts a new one) and their promises never settle.
  function abandon() {
    if (pending.size === 0 || !worker) return;
    worker.terminate();
    worker = null;
    pending.clear();
  }

  return { run, abandon };
}

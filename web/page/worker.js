// The worker that does the engine's long work off the page's thread: this script after the
// engine's own (engine_worker.js puts the two together). It runs the engine's command with the
// arguments it is sent and hands back what it gives (a list's CSV, where its rows start, the
// dots; an uncertainty's answer), moving the buffers of its typed arrays, not copying them.
(function () {
  "use strict";
  let started = null;

  // The typed arrays of what the engine gave (the CSV, where its rows start, the dots).
  const buffersOf = (answer) => Object.values(answer).filter(ArrayBuffer.isView).map((a) => a.buffer);

  self.onmessage = async (event) => {
    const { id, command, args } = event.data;
    try {
      started = started || createXyzwsvEngine();
      const answer = (await started)[command](...args);
      self.postMessage({ id, answer }, buffersOf(answer));
    } catch (error) {
      started = null;  // an engine that failed (out of memory) is not asked again
      self.postMessage({ id, error: String((error && error.message) || error) });
    }
  };
})();

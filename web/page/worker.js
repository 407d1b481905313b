// The worker that reads long lists off the page's thread: this script after the engine's own
// (list_worker.js puts the two together). It runs the engine's command on the bytes it is
// sent and hands back what it gives (the CSV, where its rows start, the dots), moving their
// buffers, not copying them.
(function () {
  "use strict";
  let started = null;

  // The typed arrays of what the engine gave (the CSV, where its rows start, the dots).
  const buffersOf = (read) => Object.values(read).filter(ArrayBuffer.isView).map((a) => a.buffer);

  self.onmessage = async (event) => {
    const { id, command, bytes, args } = event.data;
    try {
      started = started || createXyzwsvEngine();
      const read = (await started)[command](bytes, ...args);
      self.postMessage({ id, read }, buffersOf(read));
    } catch (error) {
      started = null;  // an engine that failed (out of memory) is not asked again
      self.postMessage({ id, error: String((error && error.message) || error) });
    }
  };
})();

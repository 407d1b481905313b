// The worker that reads long lists off the page's thread: this script after the engine's own
// (list_worker.js puts the two together). It runs the engine's command on the bytes it is
// sent and hands back the command's CSV and typed columns, moving their buffers, not
// copying them.
(function () {
  "use strict";
  let started = null;

  function buffersOf(read) {
    const buffers = [read.csv.buffer, read.good.buffer, read.colour.buffer,
                     read.chromaticities.buffer];
    for (const column of read.columns) {
      if (column.values.buffer) buffers.push(column.values.buffer);
    }
    return buffers;
  }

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

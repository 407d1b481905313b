// ---- the three fields X, Y, Z: read by the engine as the window reads them, computed against
// the chosen white point and observer, and kept in step with the address. Nothing is read silently: a field whose text is not wholly
// a number is computed as the window reads it, and marked with what was read.
// The fields, the results, the diagram and the print show one colour: a colour shown that is
// not the fields' (a chosen spectrum) marks them as not in use until they are computed again.

// Addresses stay short: a field longer than this is left out of the query.
const MAX_QUERY_FIELD = 200;
const FIELD_NAMES = ["X", "Y", "Z"];

function makeFields(engine, { diagram, results, list, reference, uncertainty }) {
  const fields = {
    X: document.getElementById("feldX"),
    Y: document.getElementById("feldY"),
    Z: document.getElementById("feldZ"),
  };
  const form = document.getElementById("eingabe");
  const unusedNote = document.getElementById("felder-hinweis");

  // Marks the fields as not in use while another colour is shown, named by `shown` (a chosen
  // spectrum); null: the fields' own colour is shown. An uncertainty under way for the fields
  // is then no longer wanted.
  function markNotInUse(shown) {
    if (shown === null) {
      delete form.dataset.ungenutzt;
      unusedNote.hidden = true;
      unusedNote.textContent = "";
    } else {
      uncertainty.abandon();
      form.dataset.ungenutzt = "ja";
      unusedNote.textContent = `Gezeigt: ${shown}; die Felder X, Y, Z gelten nicht dafür ` +
        "(„Berechnen“ zeigt wieder ihre Farbe).";
      unusedNote.hidden = false;
    }
  }

  // Marks field `name` by the engine's reading of it: { whole, note }, the window's note.
  function mark(name, reading) {
    const field = fields[name];
    const hint = document.getElementById(`hinweis${name}`);
    if (reading.whole) {
      field.removeAttribute("aria-invalid");
      hint.hidden = true;
      hint.textContent = "";
    } else {
      field.setAttribute("aria-invalid", "true");
      hint.textContent = reading.note;
      hint.hidden = false;
    }
  }

  // The address: the fields' texts, the choice of reference (`state`, checked) and the
  // uncertainty's fields that are set.
  function updateAddress(state) {
    const texts = FIELD_NAMES.map((name) => fields[name].value);
    const uncertain = uncertainty.addressParameters();
    if ([...texts, ...uncertain.map(([, value]) => value)].some((t) => t.length > MAX_QUERY_FIELD)) {
      return;
    }
    const query = new URLSearchParams({ X: texts[0], Y: texts[1], Z: texts[2] });
    for (const [name, value] of [...reference.addressParameters(state), ...uncertain]) {
      query.set(name, value);
    }
    try {
      history.replaceState(null, "", `?${query.toString()}`);
    } catch (error) {
      // Some browsers refuse to change a file:// address; the page works on without it.
    }
  }

  // How the diagram makes the colour with its uncertainty (`request`, read as ready) for the
  // listed colours: the engine's kept answer at once, else the kept answer for other dots or
  // the colour itself (`plain`) while the worker propagates, and its answer once it comes.
  // `written` gets the lines of the first answer drawn in full (null: none are written).
  function uncertainMaker(request, plain, written) {
    const make = (listed) => {
      const { kept, arriving } = uncertainty.answerFor(request, listed);
      if (kept) uncertainty.shown(kept);
      const now = kept && kept.ok ? kept : plain(listed);
      if (!arriving) {
        if (written) written(now.lines);
        written = null;
        return now;
      }
      arriving.then((answer) => {
        uncertainty.shown(answer);
        const drawn = diagram.showMade(make, answer.ok ? answer : plain(diagram.listedColours()));
        if (written) written(drawn.lines);
        written = null;
      });
      return now;
    };
    return make;
  }

  // The fields' colour drawn against the reference chosen (checked); the engine reads each
  // field once and says how. With an uncertainty read from its fields, the engine's one
  // propagation gives the lines, the diagram and the numbers; without (or refused), the
  // colour as always. `written` gets the lines of what is drawn, once they are known.
  function show(written) {
    const [X, Y, Z] = FIELD_NAMES.map((name) => fields[name].value);
    const choice = reference.choice();
    const texts = uncertainty.texts();
    const read = engine.uncertaintyFields(X, Y, Z, choice, texts);
    const plain = (listed) => engine.compute(X, Y, Z, listed, choice);
    uncertainty.shown(read);
    let result;
    if (read.ready) {
      result = diagram.showFrom(uncertainMaker({ X, Y, Z, choice, texts }, plain, written));
    } else {
      uncertainty.abandon();
      result = diagram.showFrom(plain);
      if (written) written(result.lines);
    }
    FIELD_NAMES.forEach((name, i) => mark(name, result.readings[i]));
    markNotInUse(null);
  }

  // "Berechnen": the colour drawn and its report lines written (an uncertainty's once the
  // worker has it); a white point that is none is said instead.
  function compute() {
    const state = reference.check();
    if (!state.ok) {
      results.appendLines([state.message]);
      return;
    }
    show(results.appendLines);
    list.hidePlot();
    updateAddress(state);
  }

  // A new choice of reference (checked): the fields' colour drawn against it, without a line
  // in the output, and the address in step.
  function referenceChanged(state) {
    if (!state.ok) return;
    show(null);
    list.hidePlot();
    updateAddress(state);
  }

  // The colour of chromaticity (x, y) at the luminance the Y field reads, as the engine
  // makes it (nothing outside the plot; Y is set to 100 only where the field's Y cannot carry
  // a chromaticity).
  function setChromaticity(x, y) {
    const colour = engine.colourAtChromaticity(x, y, fields.Y.value);
    if (colour) setColour(colour);
  }

  // The fields set to the engine's texts of `colour` (those of X, Y, Z it has), computed.
  function setColour(colour) {
    for (const name of FIELD_NAMES) {
      if (colour[name] !== undefined) fields[name].value = colour[name];
    }
    compute();
  }

  // The address's values, else the window's presets; computed when the address has any.
  function start(presets) {
    const query = new URLSearchParams(location.search);
    const fromQuery = FIELD_NAMES.some((name) => query.has(name));
    for (const name of FIELD_NAMES) {
      fields[name].value = query.has(name) ? query.get(name) : presets[name];
      fields[name].disabled = false;
      fields[name].addEventListener("input", () => mark(name, engine.fieldReading(fields[name].value)));
    }
    if (fromQuery) {
      compute();
    } else if (reference.check().ok) {
      show(null);  // the presets' diagram, without a line in the output
    }
  }

  return { compute, setChromaticity, setColour, start, referenceChanged, markNotInUse };
}

// ---- the hue page of the current colour: the engine's page for the report's wavelength (the
// very SVG of `xyzwsv-cli hue-page LAMBDA`), its colours arranged by white, black and full
// colour content. A click on a patch makes its colour the current one. Zarev's contents are
// defined against E with the 2° observer only; with another reference the section says so.

const HUE_NOTES = {
  reference: "Farbtonseiten gibt es nur gegen Weißpunkt E mit dem 2°-Normalbeobachter; " +
             "dafür ist der gewählte Bezug umzustellen.",
  failure: "Die Farbe hat kein Ergebnis und damit keine Farbtonseite.",
  achromatic: "Unbunte Farbe: kein Farbton, keine Farbtonseite.",
};

// setColour({ X, Y, Z }) fills the fields with a patch's colour and computes.
function makeHuePage(engine, { setColour }) {
  const frame = document.getElementById("farbton-rahmen");
  const note = document.getElementById("farbton-hinweis");
  const stepChoice = document.getElementById("farbton-schritt");
  const saveButton = document.getElementById("farbtonseite-speichern");

  let page = null;        // the engine's page shown: { svg, fileStem, patches }
  let shownKey = "";      // its wavelength text and step
  let lastLambda = null;  // the wavelength text of the current colour, or null
  let patchColours = new Map();
  let choosing = false;   // a patch's colour is being computed
  let lastSummary = "";   // the summary shown last, as text

  function say(text) {
    note.textContent = text;
    note.hidden = text === "";
    frame.hidden = text !== "";
    saveButton.disabled = text !== "";
  }

  function draw(lambda) {
    lastLambda = lambda;
    const key = `${lambda} ${stepChoice.value}`;
    if (key === shownKey) {
      say("");
      return;
    }
    const made = engine.huePage(lambda, stepChoice.value);
    if (!made.ok) {
      page = null;
      shownKey = "";
      say(made.message);
      return;
    }
    page = made;
    shownKey = key;
    patchColours = new Map(made.patches.map((patch) => [patch.id, patch]));
    drawPicture(made.svg, "farbtonseite");
    say("");
  }

  // A result's summary shown: the page of its hue, or why there is none. The colour of a
  // patch keeps its page (one without full colour has no hue of its own), and so does the
  // same colour shown again (its uncertainty, which the worker hands in later).
  function colourShown(summary) {
    const shown = JSON.stringify(summary);
    const again = shown === lastSummary;
    lastSummary = shown;
    if (choosing || again) return;
    frame.querySelector(".gewaehlt")?.classList.remove("gewaehlt");
    if (!summary.designations) {
      lastLambda = null;
      say(HUE_NOTES.reference);
    } else if (!summary.ok) {
      lastLambda = null;
      say(HUE_NOTES.failure);
    } else if (!summary.hasHue) {
      lastLambda = null;
      say(HUE_NOTES.achromatic);
    } else {
      draw(summary.lambda);
    }
  }

  function patchClicked(event) {
    const patch = event.target.closest("g[id^='patch-']");
    const colour = patch && patchColours.get(patch.id);
    if (!colour) return;
    choosing = true;
    try {
      setColour(colour);
    } finally {
      choosing = false;
    }
    frame.querySelector(".gewaehlt")?.classList.remove("gewaehlt");
    patch.classList.add("gewaehlt");
  }

  frame.addEventListener("click", patchClicked);
  stepChoice.addEventListener("change", () => {
    if (lastLambda !== null) draw(lastLambda);
  });
  saveButton.addEventListener("click", () => {
    if (page) download(new Blob([page.svg], { type: "image/svg+xml" }), `${page.fileStem}.svg`);
  });
  stepChoice.disabled = false;

  return { colourShown };
}

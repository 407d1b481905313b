// ---- "Farbe aus Kennzeichnung": a hue lambda and the contents W and S typed, the colour of
// that designation made by the engine (the way back, against E with the 2° observer) and
// computed as "Berechnen" computes the fields.

// setColour({ X, Y, Z }) fills the fields and computes; designations() tells whether the
// chosen reference is the one designations are defined against.
function makeDesignation(engine, { setColour, designations }) {
  const form = document.getElementById("kennzeichnung");
  const fields = ["kenn-lambda", "kenn-W", "kenn-S"].map((id) => document.getElementById(id));
  const hint = document.getElementById("kenn-hinweis");

  function say(text) {
    hint.textContent = text;
    hint.hidden = text === "";
  }

  function compute() {
    if (!designations()) {
      say("Kennzeichnungen gelten gegen Weißpunkt E mit dem 2°-Normalbeobachter; " +
          "dafür ist der gewählte Bezug umzustellen.");
      return;
    }
    const colour = engine.colourOfDesignation(...fields.map((field) => field.value));
    // A designation outside the object colours is computed; the report notes it.
    say(colour.ok ? "" : colour.message);
    if (colour.ok) setColour(colour);
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    compute();
  });
  for (const control of form.querySelectorAll("input, button")) control.disabled = false;

  return { controls: [...fields, document.getElementById("kenn-berechnen")] };
}

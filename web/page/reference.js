// ---- what the colours are measured against: a white point (one the engine names, or x, y
// typed) and the observer (2° or 10°). The engine checks the choice and names it; every
// computation gets it as { white, x, y, observer } (white "xy": the typed fields), and the
// address carries it as the command line's --white and --observer values.

// The choice's values in the address; the default (E, 2°) leaves them out.
const ADDRESS_WHITE = "white";
const ADDRESS_OBSERVER = "observer";

function makeReferenceChoice(engine, whitePoints) {
  const whiteChoice = document.getElementById("weisspunkt");
  const typed = document.getElementById("weiss-xy");
  const typedFields = [document.getElementById("weiss-x"), document.getElementById("weiss-y")];
  const observerChoice = document.getElementById("beobachter");
  const hint = document.getElementById("bezug-hinweis");

  whiteChoice.replaceChildren(...whitePoints.map((name) => new Option(name, name)),
                              new Option("x, y eingeben", "xy"));

  const choice = () => ({ white: whiteChoice.value, x: typedFields[0].value,
                          y: typedFields[1].value, observer: Number(observerChoice.value) });

  // The engine's state of the choice ({ ok, message, note, white, observer }); a choice that
  // is no white point is marked with the reason.
  function check() {
    typed.hidden = whiteChoice.value !== "xy";
    const state = engine.referenceState(choice());
    hint.textContent = state.ok ? "" : state.message;
    hint.hidden = state.ok;
    for (const control of [whiteChoice, ...typedFields]) {
      if (state.ok) control.removeAttribute("aria-invalid");
      else control.setAttribute("aria-invalid", "true");
    }
    return state;
  }

  // The address's parameters of a checked choice.
  function addressParameters(state) {
    const parameters = [];
    if (state.white) parameters.push([ADDRESS_WHITE, state.white]);
    if (state.observer !== 2) parameters.push([ADDRESS_OBSERVER, String(state.observer)]);
    return parameters;
  }

  // The choice of the address `query`: white=NAME or white=x,y, observer=10.
  function start(query) {
    const white = query.get(ADDRESS_WHITE);
    if (white !== null && whitePoints.includes(white)) {
      whiteChoice.value = white;
    } else if (white !== null) {
      const comma = white.indexOf(",");
      whiteChoice.value = "xy";
      typedFields[0].value = comma < 0 ? white : white.slice(0, comma);
      typedFields[1].value = comma < 0 ? "" : white.slice(comma + 1);
    }
    if (query.get(ADDRESS_OBSERVER) === "10") observerChoice.value = "10";
    for (const control of [whiteChoice, observerChoice, ...typedFields]) control.disabled = false;
    check();
  }

  // changed(state) after each new choice (a typed white point once its field is left or
  // Return is pressed); while typing, the fields are only marked.
  function onChange(changed) {
    const checked = () => changed(check());
    whiteChoice.addEventListener("change", checked);
    observerChoice.addEventListener("change", checked);
    for (const field of typedFields) {
      field.addEventListener("input", check);
      field.addEventListener("change", checked);
    }
  }

  return { choice, check, addressParameters, start, onChange };
}

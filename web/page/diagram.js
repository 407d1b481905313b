// ---- the diagram: the engine's SVG, parsed as XML and imported as nodes (never as HTML
// markup), so that nothing in it can become an element of the page but the picture; the
// wavelength of the locus under the pointer; a click hands the chromaticity under it on.

const SVG = "http://www.w3.org/2000/svg";
// The PNG is at least this many times the diagram's size on the screen.
const PNG_SCREEN_FACTOR = 2;

// Puts the engine's picture `svgText` in place of the element `id` (an svg of the page).
function drawPicture(svgText, id) {
  const parsed = new DOMParser().parseFromString(svgText, "image/svg+xml");
  const root = parsed.documentElement;
  if (root.namespaceURI !== SVG || root.localName !== "svg") {
    throw new Error("the engine's picture is no SVG");
  }
  const picture = document.importNode(root, true);
  picture.id = id;
  picture.setAttribute("role", "img");
  const title = picture.querySelector("title");
  if (title) {
    title.id = `${id}-titel`;
    picture.setAttribute("aria-labelledby", `${id}-titel`);
  }
  document.getElementById(id).replaceWith(picture);
}

// showSummary(summary) shows a result's summary beside the picture; chromaticityChosen(x, y)
// gets the chromaticity (unrounded) under a click in the plot.
function makeDiagram({ showSummary, chromaticityChosen }) {
  const frame = document.getElementById("tafel-rahmen");
  const tooltip = document.getElementById("wellenlaenge");
  const picture = () => document.getElementById("diagramm");

  let shown = null;    // the engine's result drawn last: its svg and geometry
  let making = null;   // how to make it again: (listed) => result
  let listed = [];     // the listed colours' chromaticities in pairs, drawn as dots

  function show(result) {
    shown = result;
    drawPicture(result.svg, "diagramm");
    showSummary(result.summary);
  }

  // Draws `make`'s result (the engine called with the listed colours) and remembers how,
  // so that a new list can be drawn under the same colour.
  function showFrom(make) {
    return showMade(make, make(listed));
  }

  // The same for a result `make` has made already (with listedColours()).
  function showMade(make, result) {
    making = make;
    show(result);
    return result;
  }

  // New listed colours (none: an empty array), drawn under the colour shown.
  function setListed(chromaticities) {
    listed = chromaticities;
    if (making) show(making(listed));
  }

  function saveSvg() {
    if (shown) download(new Blob([shown.svg], { type: "image/svg+xml" }), "normfarbtafel.svg");
  }

  // The engine's SVG drawn on a canvas at least twice the diagram's size on the screen (in
  // device pixels) and at least twice its own size.
  async function savePng() {
    if (!shown) return;
    const [, , width, height] = picture().getAttribute("viewBox").split(/\s+/).map(Number);
    const onScreen = picture().getBoundingClientRect().width * (window.devicePixelRatio || 1);
    const factor = Math.max(PNG_SCREEN_FACTOR, (PNG_SCREEN_FACTOR * onScreen) / width);
    const url = URL.createObjectURL(new Blob([shown.svg], { type: "image/svg+xml" }));
    try {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = Math.ceil(width * factor);
      canvas.height = Math.ceil(height * factor);
      const context = canvas.getContext("2d");
      context.fillStyle = "#ffffff";
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
      if (blob) download(blob, "normfarbtafel.png");
    } finally {
      URL.revokeObjectURL(url);
    }
  }

  // The pointer in picture units.
  function toPicture(event) {
    const matrix = picture().getScreenCTM();
    if (!matrix) return null;
    const point = picture().createSVGPoint();
    point.x = event.clientX;
    point.y = event.clientY;
    return point.matrixTransform(matrix.inverse());
  }

  function nearestWavelength(p) {
    const locus = shown.geometry.locus;
    let best = -1;
    let bestDistance = Infinity;
    for (let i = 0; i + 1 < locus.length; i += 2) {
      const distance = Math.hypot(locus[i] - p.x, locus[i + 1] - p.y);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i / 2;
      }
    }
    return bestDistance <= 8 ? shown.geometry.firstWavelength + best : null;
  }

  function showWavelength(event) {
    const p = shown ? toPicture(event) : null;
    const nm = p ? nearestWavelength(p) : null;
    if (nm === null) {
      tooltip.hidden = true;
      return;
    }
    const box = frame.getBoundingClientRect();
    tooltip.textContent = `λ = ${nm} nm`;
    tooltip.style.left = `${event.clientX - box.left + 12}px`;
    tooltip.style.top = `${event.clientY - box.top - 28}px`;
    tooltip.hidden = false;
  }

  // The point clicked as a chromaticity, by the plot frame the engine laid out.
  function clicked(event) {
    const p = shown ? toPicture(event) : null;
    if (!p) return;
    const f = shown.geometry.frame;
    chromaticityChosen((p.x - f.left) / f.scale, f.yMax - (p.y - f.top) / f.scale);
  }

  frame.addEventListener("pointermove", showWavelength);
  frame.addEventListener("pointerleave", () => { tooltip.hidden = true; });
  frame.addEventListener("click", clicked);

  return { showFrom, showMade, listedColours: () => listed, setListed, saveSvg, savePng };
}

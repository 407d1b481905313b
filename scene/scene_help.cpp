/*
 * Builds the German help text of the scene command and answers whether this build has that
 * command. Both depend on one compile-time switch, so the closing note appears exactly when the
 * answer is false.
 */
#include "scene/scene_command.h"

namespace xyzwsv {

// XYZWSV_SCENE_PROGRAM: set by the build, 1 where the helper xyzwsv-scene is built with GDAL.
bool SceneCommandAvailable() {
  return XYZWSV_SCENE_PROGRAM != 0;
}

std::string SceneHelpText() {
  // The adjacent literals join without a separator, so each line brings its own line break. The fu
  // 0 and nan promised here for missing pixels are what CharacteriseScenePixels writes; a change
  // there needs a change here.
  std::string text =
      "scene --sensor NAME EINGABE -o AUSGABE.tif [--bands 1,2,...] [--threads N]\n"
      "rechnet eine ganze Satellitenszene von Reflexionsgraden in Forel-Ule-Karten um.\n"
      "EINGABE ist jedes Rasterbild, das GDAL liest (GeoTIFF, NetCDF mit Variablen wie\n"
      "Rrs_443 als Teildatensätzen, JPEG 2000). Die Bänder des Sensors werden nach den\n"
      "Wellenlängen in Bandnamen oder -metadaten gewählt (je auf 1 nm), sonst mit --bands\n"
      "(Bandnummern ab 1 in der Bandreihenfolge des Sensors). Ein Pixel, das in einem\n"
      "dieser Bänder nodata, maskiert oder nan ist, fehlt (message 6, fu 0). Jedes andere\n"
      "Pixel ergibt genau die Werte von batch --sensor. AUSGABE.tif erhält die Bänder\n"
      "alpha, fu, lambda und message (Meldungscode) als 64-Bit-Zahlen (nan, wo nicht\n"
      "definiert), AUSGABE_fu.tif die Forel-Ule-Klassen als Bytes mit der Farbtabelle der\n"
      "Klassen (0 durchsichtig); beide gekachelt und komprimiert, mit dem Koordinatensystem\n"
      "und der Georeferenz der Eingabe. scene rechnet blockweise auf allen Kernen (oder N\n"
      "Threads) mit begrenztem Speicher, zeigt auf einem Terminal einen Fortschrittsbalken\n"
      "auf der Fehlerausgabe und schreibt unter vorläufigen Namen: bei Abbruch (Strg+C)\n"
      "bleibt keine Ausgabe zurück.\n";
  // The usage text stays even without GDAL. The note can simply be appended because the text above
  // ends in a line break.
  if (!SceneCommandAvailable()) {
    text +=
        "Diese Ausgabe des Programms ist ohne GDAL gebaut und enthält scene nicht (so die\n"
        "Windows-Ausgabe); scene gibt es in der Linux-Ausgabe.\n";
  }
  return text;
}

}  // namespace xyzwsv

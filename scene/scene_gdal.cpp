#include <gdal.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>

#include "batch/band_wavelength.h"
#include "colorimetry/outcome.h"
#include "diagram/forel_ule_palette.h"
#include "reports/result_fields.h"
#include "scene/band_choice.h"
#include "scene/scene_arguments.h"
#include "scene/scene_command.h"
#include "scene/scene_pixels.h"
#include "scene/scene_progress.h"
#include "text/integer_text.h"
#include "text/visible_text.h"

/*
 * The scene command: a satellite scene of band reflectances to Forel-Ule maps, through GDAL.
 *
 * The input is any raster GDAL opens: its bands, or, for a container without bands of its own
 * (a NetCDF of Rrs_443, Rrs_490... variables), its subdatasets. The sensor's bands are chosen
 * by the wavelengths the bands' names or metadata give, or by --bands. A pixel is missing
 * where any chosen band is NaN, equals the band's nodata value or is masked.
 *
 * Two GeoTIFFs result, tiled and DEFLATE-compressed, with the input's CRS and transform:
 * OUTPUT.tif with the bands alpha, fu, lambda and message (the outcome code) as 64-bit reals,
 * so that every value is exactly the one batch --sensor gives, and OUTPUT_fu.tif, the
 * Forel-Ule classes as bytes with the FU colour table, the map to look at. (A TIFF holds one
 * sample type for all its bands, and a colour table only on a single 8- or 16-bit band:
 * exact hue angles and a palette cannot share a file.)
 *
 * The scene is cut into tiles of the output's 256 x 256 blocks; every core takes tiles in
 * turn, each thread with its own handles of the input (GDAL's handles are not shared between
 * threads), the writes serialised. Memory stays bounded whatever the scene's size: a tile's
 * buffers per thread and GDAL's block cache, limited here. Both files are written under
 * temporary names beside the outputs and renamed when complete; SIGINT, SIGTERM or SIGHUP
 * stop the tiles, remove the temporary files and end the program by the signal.
 */

namespace xyzwsv {
namespace {

constexpr int kTile = 256;
constexpr std::int64_t kCacheBytes = 256LL * 1024 * 1024;
constexpr int kOutputBands = 4;  // alpha, fu, lambda, message
constexpr const char* kOutputKeys[kOutputBands] = {"alpha", "fu", "lambda", "message"};

// ---- signals: stop between tiles ------------------------------------------------------------

std::atomic<int> g_stopSignal{0};

extern "C" void NoteStopSignal(int signal) {
  g_stopSignal.store(signal);
}

#ifdef SIGHUP
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
#else
const int kStopSignals[] = {SIGINT, SIGTERM};
#endif

class StopOnSignals {
 public:
  StopOnSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      previous_[i] = std::signal(kStopSignals[i], NoteStopSignal);
      if (previous_[i] == SIG_IGN) std::signal(kStopSignals[i], SIG_IGN);  // nohup stays
    }
  }
  ~StopOnSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      if (previous_[i] != SIG_ERR) std::signal(kStopSignals[i], previous_[i]);
    }
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  using Handler = void (*)(int);
  Handler previous_[std::size(kStopSignals)];
};

// ---- GDAL handles -----------------------------------------------------------------------------

struct DatasetCloser {
  void operator()(void* dataset) const {
    if (dataset != nullptr) GDALClose(dataset);
  }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

Dataset OpenRaster(const std::string& name) {
  return Dataset(
      GDALOpenEx(name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
}

std::string GdalMessage() {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? std::string(" (") + message + ")" : "";
}

// One raster band that may hold a sensor band: the dataset it lies in (the input, or one of
// its subdatasets) and its number there.
struct SourceBand {
  std::string dataset;
  int band = 0;
  std::optional<double> nm;
};

// The wavelength of a band: its metadata item wavelength (ENVI, a GeoTIFF written so), else
// its description ("Rrs_443"), its NetCDF variable's name, or the subdataset's name.
std::optional<double> BandWavelength(GDALRasterBandH band, const std::string& datasetLabel) {
  for (const char* key : {"wavelength", "WAVELENGTH", "CENTRAL_WAVELENGTH"}) {
    const char* value = GDALGetMetadataItem(band, key, nullptr);
    if (value != nullptr) {
      if (auto nm = BandNameWavelength(value)) return nm;
    }
  }
  if (auto nm = BandNameWavelength(GDALGetDescription(band))) return nm;
  if (const char* name = GDALGetMetadataItem(band, "NETCDF_VARNAME", nullptr)) {
    if (auto nm = BandNameWavelength(name)) return nm;
  }
  return BandNameWavelength(datasetLabel);
}

void AddBandsOf(GDALDatasetH dataset, const std::string& name, const std::string& label,
                std::vector<SourceBand>& sources) {
  const int count = GDALGetRasterCount(dataset);
  for (int b = 1; b <= count; ++b) {
    sources.push_back({name, b, BandWavelength(GDALGetRasterBand(dataset, b), label)});
  }
}

// The bands of the input, or of its subdatasets when it has none of its own.
bool ListSourceBands(const std::string& input, std::vector<SourceBand>& sources,
                     std::string& error) {
  const Dataset dataset = OpenRaster(input);
  if (!dataset) {
    error = "Die Eingabe \u201E" + VisibleText(input) +
            "\u201C kann nicht als Rasterbild gelesen werden" + GdalMessage() + ".";
    return false;
  }
  if (GDALGetRasterCount(dataset.get()) > 0) {
    AddBandsOf(dataset.get(), input, "", sources);
    return true;
  }
  char** subdatasets = GDALGetMetadata(dataset.get(), "SUBDATASETS");
  for (int i = 1;; ++i) {
    const std::string key = "SUBDATASET_" + IntegerText(i) + "_NAME";
    const char* name = CSLFetchNameValue(subdatasets, key.c_str());
    if (name == nullptr) break;
    const Dataset sub = OpenRaster(name);
    if (!sub) continue;
    const std::string full = name;
    const std::size_t colon = full.rfind(':');
    AddBandsOf(sub.get(), full, colon == std::string::npos ? full : full.substr(colon + 1),
               sources);
  }
  if (sources.empty()) {
    error = "Die Eingabe \u201E" + VisibleText(input) + "\u201C enthält keine Bänder.";
    return false;
  }
  return true;
}

// ---- the chosen bands, opened once per thread -------------------------------------------------

struct ChosenBand {
  std::size_t dataset;  // index into the thread's datasets
  int band;
};

struct BandReader {
  GDALRasterBandH band = nullptr;
  bool hasNoData = false;
  double noData = 0;
  bool masked = false;  // a mask other than "all valid"
  double scale = 1;
  double offset = 0;
};

class SceneReaders {
 public:
  bool Open(const std::vector<std::string>& names, const std::vector<ChosenBand>& chosen) {
    for (const std::string& name : names) {
      datasets_.push_back(OpenRaster(name));
      if (!datasets_.back()) return false;
    }
    for (const ChosenBand& c : chosen) {
      BandReader reader;
      reader.band = GDALGetRasterBand(datasets_[c.dataset].get(), c.band);
      if (reader.band == nullptr) return false;
      int has = 0;
      reader.noData = GDALGetRasterNoDataValue(reader.band, &has);
      reader.hasNoData = has != 0;
      reader.masked = (GDALGetMaskFlags(reader.band) & GMF_ALL_VALID) == 0;
      int hasScale = 0;
      int hasOffset = 0;
      const double scale = GDALGetRasterScale(reader.band, &hasScale);
      const double offset = GDALGetRasterOffset(reader.band, &hasOffset);
      if (hasScale) reader.scale = scale;
      if (hasOffset) reader.offset = offset;
      readers_.push_back(reader);
    }
    return true;
  }

  // The tile's reflectances into values[b] and missing (1 where any band has no value).
  bool Read(int x, int y, int w, int h, std::vector<std::vector<double>>& values,
            std::vector<std::uint8_t>& missing, std::vector<std::uint8_t>& mask) {
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::fill(missing.begin(), missing.begin() + static_cast<std::ptrdiff_t>(count), 0);
    for (std::size_t b = 0; b < readers_.size(); ++b) {
      const BandReader& r = readers_[b];
      double* v = values[b].data();
      if (GDALRasterIO(r.band, GF_Read, x, y, w, h, v, w, h, GDT_Float64, 0, 0) != CE_None) {
        return false;
      }
      if (r.masked) {
        if (GDALRasterIO(GDALGetMaskBand(r.band), GF_Read, x, y, w, h, mask.data(), w, h, GDT_Byte,
                         0, 0) != CE_None) {
          return false;
        }
        for (std::size_t i = 0; i < count; ++i) missing[i] |= mask[i] == 0 ? 1 : 0;
      }
      for (std::size_t i = 0; i < count; ++i) {
        if (v[i] != v[i] || (r.hasNoData && v[i] == r.noData)) missing[i] = 1;
      }
      if (r.scale != 1 || r.offset != 0) {
        for (std::size_t i = 0; i < count; ++i) v[i] = v[i] * r.scale + r.offset;
      }
    }
    return true;
  }

 private:
  std::vector<Dataset> datasets_;
  std::vector<BandReader> readers_;
};

// ---- the outputs ------------------------------------------------------------------------------

const ResultField& FieldOf(const char* key) {
  for (const ResultField& field : kResultFields) {
    if (std::string_view(field.key) == key) return field;
  }
  return kResultFields[0];
}

std::string FlagList(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += IntegerText(i);
  }
  return text;
}

void DescribeResultBand(GDALRasterBandH band, const char* key) {
  const ResultField& field = FieldOf(key);
  GDALSetDescription(band, key);
  GDALSetMetadataItem(band, "long_name", field.longName, nullptr);
  if (*field.units != '\0') GDALSetMetadataItem(band, "units", field.units, nullptr);
  if (std::string_view(key) == "message") {
    std::string meanings;
    for (const OutcomeEntry& outcome : kOutcomes) {
      if (!meanings.empty()) meanings += ' ';
      meanings += outcome.name;
    }
    GDALSetMetadataItem(band, "flag_values", FlagList(static_cast<int>(kOutcomeCount)).c_str(),
                        nullptr);
    GDALSetMetadataItem(band, "flag_meanings", meanings.c_str(), nullptr);
  }
  GDALSetRasterNoDataValue(band, std::numeric_limits<double>::quiet_NaN());
}

void SetForelUleColourTable(GDALRasterBandH band) {
  GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
  const GDALColorEntry none = {0, 0, 0, 0};
  GDALSetColorEntry(table, 0, &none);
  const auto& palette = ForelUleDisplayColours();
  for (int k = 1; k <= kForelUleClassCount; ++k) {
    const Rgb8 c = palette[k - 1];
    const GDALColorEntry entry = {c.r, c.g, c.b, 255};
    GDALSetColorEntry(table, k, &entry);
  }
  GDALSetRasterColorTable(band, table);
  GDALDestroyColorTable(table);
  GDALSetDescription(band, "fu");
  GDALSetMetadataItem(band, "long_name", FieldOf("fu").longName, nullptr);
  GDALSetRasterNoDataValue(band, 0);
}

struct SceneOutputs {
  Dataset results;
  Dataset fuMap;
};

bool CreateOutputs(const std::string& resultsPath, const std::string& fuPath, int width, int height,
                   GDALDatasetH georeference, const SensorTable& sensor, int threads,
                   SceneOutputs& outputs) {
  GDALDriverH gtiff = GDALGetDriverByName("GTiff");
  if (gtiff == nullptr) return false;
  const std::string threadOption = "NUM_THREADS=" + IntegerText(threads);
  const char* common[] = {
      "TILED=YES",        "BLOCKXSIZE=256",     "BLOCKYSIZE=256", "COMPRESS=DEFLATE",
      "BIGTIFF=IF_SAFER", threadOption.c_str(), "PREDICTOR=3",    nullptr};
  outputs.results.reset(GDALCreate(gtiff, resultsPath.c_str(), width, height, kOutputBands,
                                   GDT_Float64, const_cast<char**>(common)));
  common[6] = nullptr;  // no floating-point predictor for bytes
  outputs.fuMap.reset(
      GDALCreate(gtiff, fuPath.c_str(), width, height, 1, GDT_Byte, const_cast<char**>(common)));
  if (!outputs.results || !outputs.fuMap) return false;
  double transform[6];
  const bool hasTransform = GDALGetGeoTransform(georeference, transform) == CE_None;
  const char* projection = GDALGetProjectionRef(georeference);
  for (GDALDatasetH out : {outputs.results.get(), outputs.fuMap.get()}) {
    if (hasTransform) GDALSetGeoTransform(out, transform);
    if (projection != nullptr && *projection != '\0') GDALSetProjection(out, projection);
    GDALSetMetadataItem(out, "sensor", sensor.name, nullptr);
  }
  for (int b = 0; b < kOutputBands; ++b) {
    DescribeResultBand(GDALGetRasterBand(outputs.results.get(), b + 1), kOutputKeys[b]);
  }
  SetForelUleColourTable(GDALGetRasterBand(outputs.fuMap.get(), 1));
  return true;
}

// OUTPUT.tif -> OUTPUT_fu.tif
std::filesystem::path FuMapPath(const std::filesystem::path& output) {
  std::filesystem::path path = output;
  path.replace_filename(output.stem().string() + "_fu" + output.extension().string());
  return path;
}

std::filesystem::path PartialPath(const std::filesystem::path& path) {
  std::string name(1, '.');
  name.append(path.filename().string()).append(1, '.');
  AppendInteger(name, getpid());
  name.append(".partial");
  std::filesystem::path partial = path;
  partial.replace_filename(name);
  return partial;
}

// ---- the run ------------------------------------------------------------------------------------

struct SceneRun {
  const SensorTable* sensor;
  std::vector<std::string> datasetNames;
  std::vector<ChosenBand> chosen;
  int width;
  int height;
  int tilesAcross;
  std::int64_t tileCount;
  SceneOutputs* outputs;
  std::mutex writing;
  std::atomic<std::int64_t> nextTile{0};
  std::atomic<std::int64_t> doneTiles{0};
  std::atomic<bool> failed{false};
  std::mutex errorLock;
  std::string error;

  void Fail(const std::string& message) {
    const std::lock_guard<std::mutex> lock(errorLock);
    if (error.empty()) error = message + GdalMessage();
    failed.store(true);
  }
};

void RunTiles(SceneRun& run) {
  SceneReaders readers;
  if (!readers.Open(run.datasetNames, run.chosen)) {
    run.Fail("Die Eingabe kann nicht geöffnet werden");
    return;
  }
  const std::size_t pixels = static_cast<std::size_t>(kTile) * kTile;
  const int bandCount = run.sensor->bandCount;
  std::vector<std::vector<double>> values(bandCount, std::vector<double>(pixels));
  std::vector<const double*> bandPointers(bandCount);
  for (int b = 0; b < bandCount; ++b) bandPointers[b] = values[b].data();
  std::vector<std::uint8_t> missing(pixels);
  std::vector<std::uint8_t> mask(pixels);
  std::vector<double> planes[kOutputBands];
  for (auto& plane : planes) plane.resize(pixels);
  std::vector<std::uint8_t> fuBytes(pixels);
  while (g_stopSignal.load() == 0 && !run.failed.load()) {
    const std::int64_t tile = run.nextTile.fetch_add(1);
    if (tile >= run.tileCount) break;
    const int x = static_cast<int>(tile % run.tilesAcross) * kTile;
    const int y = static_cast<int>(tile / run.tilesAcross) * kTile;
    const int w = std::min(kTile, run.width - x);
    const int h = std::min(kTile, run.height - y);
    if (!readers.Read(x, y, w, h, values, missing, mask)) {
      run.Fail("Die Eingabe kann nicht gelesen werden");
      return;
    }
    CharacteriseScenePixels(
        *run.sensor, bandPointers.data(), missing.data(),
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
        {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(), fuBytes.data()});
    {
      const std::lock_guard<std::mutex> lock(run.writing);
      bool written = true;
      for (int b = 0; b < kOutputBands && written; ++b) {
        written = GDALRasterIO(GDALGetRasterBand(run.outputs->results.get(), b + 1), GF_Write, x, y,
                               w, h, planes[b].data(), w, h, GDT_Float64, 0, 0) == CE_None;
      }
      written = written && GDALRasterIO(GDALGetRasterBand(run.outputs->fuMap.get(), 1), GF_Write, x,
                                        y, w, h, fuBytes.data(), w, h, GDT_Byte, 0, 0) == CE_None;
      if (!written) {
        run.Fail("Die Ausgabe kann nicht geschrieben werden");
        return;
      }
    }
    run.doneTiles.fetch_add(1);
  }
}

int SceneThreads(const SceneArguments& parsed) {
  if (parsed.threads > 0) return parsed.threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min(cores, 256u));
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

int Fail(std::ostream& err, const std::string& message) {
  err << "xyzwsv-cli scene: " << message << '\n';
  return 1;
}

}  // namespace

int RunSceneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SceneArguments parsed;
  std::string error;
  if (!ParseSceneArguments(std::vector<std::string>(args.begin() + 1, args.end()), parsed, error)) {
    err << "xyzwsv-cli scene: " << error << "\nHilfe: xyzwsv-cli scene --help\n";
    return 2;
  }
  if (parsed.help) {
    out << SceneHelpText();
    return 0;
  }
  GDALAllRegister();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  GDALSetCacheMax64(kCacheBytes);
  struct PopHandler {
    ~PopHandler() { CPLPopErrorHandler(); }
  } popHandler;

  std::vector<SourceBand> sources;
  if (!ListSourceBands(parsed.input, sources, error)) return Fail(err, error);
  std::vector<std::optional<double>> wavelengths;
  for (const SourceBand& source : sources) wavelengths.push_back(source.nm);
  std::vector<int> chosenIndex;
  if (!ChooseSensorBands(*parsed.sensor, wavelengths, parsed.bands, chosenIndex, error)) {
    return Fail(err, error);
  }

  SceneOutputs outputs;
  SceneRun run;
  run.sensor = parsed.sensor;
  run.outputs = &outputs;
  for (const int index : chosenIndex) {
    const SourceBand& source = sources[static_cast<std::size_t>(index)];
    auto known = std::find(run.datasetNames.begin(), run.datasetNames.end(), source.dataset);
    if (known == run.datasetNames.end()) {
      run.datasetNames.push_back(source.dataset);
      known = run.datasetNames.end() - 1;
    }
    run.chosen.push_back({static_cast<std::size_t>(known - run.datasetNames.begin()), source.band});
  }
  // Every chosen band must cover the same grid; the first's dataset gives the georeference.
  const Dataset first = OpenRaster(run.datasetNames[0]);
  if (!first) return Fail(err, "Die Eingabe kann nicht geöffnet werden" + GdalMessage() + ".");
  run.width = GDALGetRasterXSize(first.get());
  run.height = GDALGetRasterYSize(first.get());
  for (const std::string& name : run.datasetNames) {
    const Dataset other = OpenRaster(name);
    if (!other || GDALGetRasterXSize(other.get()) != run.width ||
        GDALGetRasterYSize(other.get()) != run.height) {
      return Fail(err, "Die Bänder der Eingabe haben verschiedene Größen.");
    }
  }
  run.tilesAcross = (run.width + kTile - 1) / kTile;
  run.tileCount = static_cast<std::int64_t>(run.tilesAcross) * ((run.height + kTile - 1) / kTile);

  const std::filesystem::path resultsPath = std::filesystem::u8path(parsed.output);
  const std::filesystem::path fuPath = FuMapPath(resultsPath);
  const std::filesystem::path resultsPartial = PartialPath(resultsPath);
  const std::filesystem::path fuPartial = PartialPath(fuPath);
  const int threads = SceneThreads(parsed);

  const StopOnSignals stopOnSignals;
  g_stopSignal.store(0);
  const auto cleanUp = [&] {
    outputs.results.reset();
    outputs.fuMap.reset();
    RemoveQuietly(resultsPartial);
    RemoveQuietly(fuPartial);
  };
  if (!CreateOutputs(resultsPartial.string(), fuPartial.string(), run.width, run.height,
                     first.get(), *parsed.sensor, threads, outputs)) {
    const std::string message = "Die Ausgabe \u201E" + VisibleText(parsed.output) +
                                "\u201C kann nicht angelegt werden" + GdalMessage() + ".";
    cleanUp();
    return Fail(err, message);
  }

  SceneProgress progress(err, run.tileCount);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    try {
      workers.emplace_back(RunTiles, std::ref(run));
    } catch (const std::system_error&) {
      break;  // the threads that started do the work
    }
  }
  if (workers.empty()) RunTiles(run);
  while (run.doneTiles.load() < run.tileCount && !run.failed.load() && g_stopSignal.load() == 0 &&
         !workers.empty()) {
    progress.Show(run.doneTiles.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (std::thread& worker : workers) worker.join();
  progress.Show(run.doneTiles.load());
  progress.Finish();

  if (const int signal = g_stopSignal.load(); signal != 0) {
    cleanUp();
    err << "xyzwsv-cli scene: abgebrochen, keine Ausgabe geschrieben.\n" << std::flush;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
  }
  if (run.failed.load()) {
    cleanUp();
    return Fail(err, run.error + ".");
  }
  // Closing flushes the last blocks (a full disk shows here); only complete files get the
  // outputs' names.
  CPLErrorReset();
  outputs.results.reset();
  outputs.fuMap.reset();
  if (CPLGetLastErrorType() >= CE_Failure) {
    const std::string message = "Die Ausgabe kann nicht geschrieben werden" + GdalMessage() + ".";
    cleanUp();
    return Fail(err, message);
  }
  std::error_code ec;
  std::filesystem::rename(resultsPartial, resultsPath, ec);
  if (!ec) std::filesystem::rename(fuPartial, fuPath, ec);
  if (ec) {
    RemoveQuietly(resultsPartial);
    RemoveQuietly(fuPartial);
    return Fail(err, "Die Ausgabe \u201E" + VisibleText(parsed.output) +
                         "\u201C kann nicht geschrieben werden: " + ec.message() + ".");
  }
  return 0;
}

}  // namespace xyzwsv

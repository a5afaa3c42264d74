// What the player feels, measured on the real game executable with its own assets, art made
// from scratch (or from the disk cache where a case says so), at the screen shapes of common
// phones and with both renderers: each scene's median and worst frame, how that cost follows
// the screen's pixels (against 1080 x 1920 times the ratio of pixels), pictures missing from
// a scene's first frame, peak memory (GL against the software renderer), the software
// renderer's Liora frame while items fly, the first frame of Liora with 100,000 saved looks,
// idle CPU in the menu, cold and warm start. Each case reads the game's own `--stats` report;
// a table of the figures and ratios is printed at the end. Runs take real time (about twelve
// minutes in all).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"

#ifdef DRESSUP_EXECUTABLE
namespace {
namespace fs = std::filesystem;

struct Visit {
  std::string scene;
  int frames = 0;
  double median = 0, worst = 0, firstFrame = 0;
  int over16 = 0, over33 = 0;
  int missingInFirstFrame = -1;  // -1: not reported
};

struct Run {
  std::string log;
  double cpuSeconds = 0;
  std::vector<Visit> visits;
  double peakMB = 0;
};

double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A data folder with stored settings that turn ads off (nothing covers a scene change) and
// answer the consent question; `fresh` empties it first (no disk cache of art).
std::string DataFolder(const std::string& name, bool fresh) {
  const fs::path dir = fs::temp_directory_path() / ("dressup-feel-" + name);
  if (fresh) fs::remove_all(dir);
  fs::create_directories(dir);
  if (fresh)
    std::ofstream(dir / "settings.json") << R"({"ads":1,"AdConsentChoice":1,"ExplainPopUp":0})";
  return dir.string();
}

Run Play(const std::string& script, const std::string& dataDir, const std::string& extra) {
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + DRESSUP_EXECUTABLE +
                          " --video offscreen --seed 1 --stats --assets " GAME_SOURCE_DIR
                          "/assets --data-dir " +
                          dataDir + " --script " + script + " " + extra + " 2>&1";
  Run run;
  const double cpuBefore = ChildCpuSeconds();
  if (FILE* out = popen(cmd.c_str(), "r")) {
    char line[1024];
    while (fgets(line, sizeof line, out)) run.log += line;
    pclose(out);
  }
  run.cpuSeconds = ChildCpuSeconds() - cpuBefore;
  std::istringstream lines(run.log);
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("Stats: peak memory ", 0) == 0) {
      run.peakMB = std::stod(l.substr(19));
      continue;
    }
    if (l.rfind("Stats: ", 0) != 0 || l.find("frames drawn") != std::string::npos) continue;
    Visit v;
    char name[64] = {};
    if (std::sscanf(l.c_str(), "Stats: %63[^,], %d, %lf, %lf, %d, %d, %lf, %d", name, &v.frames,
                    &v.median, &v.worst, &v.over16, &v.over33, &v.firstFrame,
                    &v.missingInFirstFrame) >= 7) {
      v.scene = name;
      run.visits.push_back(v);
    }
  }
  return run;
}

const std::string kScripts = GAME_SOURCE_DIR "/bench/scripts/";

std::string ReadScript(const std::string& name) {
  std::ifstream in(kScripts + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The script with every line's time `slower` times later (a drag's own length stays).
std::string Stretched(const std::string& text, double slower) {
  std::istringstream lines(text);
  std::ostringstream out;
  for (std::string line; std::getline(lines, line);) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') {
      out << line << '\n';
      continue;
    }
    const bool relative = line[start] == '+';
    size_t used = 0;
    const double at = std::stod(line.substr(start + relative), &used);
    out << (relative ? "+" : "") << at * slower << line.substr(start + relative + used) << '\n';
  }
  return out.str();
}

// A script in a folder of its own.
std::string WriteScript(const std::string& name, const std::string& text) {
  const fs::path dir = fs::temp_directory_path() / "dressup-feel-scripts";
  fs::create_directories(dir);
  const fs::path file = dir / (name + ".script");
  std::ofstream(file) << text;
  return file.string();
}

// The scripts' times suit a machine that keeps up; on a busy one a tap can come before the scene
// it is meant for (the script logs that it found no object, or the scenes visited differ). Such
// a run is played again with every time stretched, twice and four times: the figures are the
// frames of a run that went where its script says.
Run PlayFollowing(const std::string& name, const std::string& text,
                  const std::function<std::string()>& dataDir, const std::string& extra,
                  const std::vector<std::string>& scenes, benchmark::State& state) {
  Run run;
  for (double slower = 1; slower <= 4; slower *= 2) {
    run = Play(WriteScript(name, Stretched(text, slower)), dataDir(), extra);
    std::vector<std::string> visited;
    for (const Visit& v : run.visits) visited.push_back(v.scene);
    const bool lost = run.log.find(": no active object ") != std::string::npos;
    if (!lost && visited == scenes) {
      state.counters["slower"] = slower;
      return run;
    }
  }
  state.SkipWithError("the script lost its way even played four times slower");
  run.visits.clear();
  return run;
}

std::string QuitScript(int seconds) {
  return WriteScript("quit-" + std::to_string(seconds), std::to_string(seconds) + " quit\n");
}

struct Shape {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
  double Pixels() const { return static_cast<double>(width) * height; }
};
// 1080 x 1920 first: every other shape is measured against it.
const Shape kShapes[] = {{1080, 1920}, {720, 1280}, {1080, 2340}, {1440, 3120}};
const char* const kScenes[] = {"Menu", "Liora", "Couple", "Prom"};

struct TourFigures {
  std::map<std::string, double> median;  // each scene's median frame (the mean of its visits')
  double worst = 0, firstWorst = 0;
  int over33 = 0, missingInFirstFrames = -1;
  double peakMB = 0;
};
// renderer -> shape -> figures, for the table at the end.
std::map<std::string, std::map<std::string, TourFigures>> tours;
std::map<std::string, double> lioraMedian;  // software, by shape

TourFigures Summarise(const Run& run) {
  TourFigures f;
  std::map<std::string, std::vector<double>> medians;
  for (const Visit& v : run.visits) {
    if (v.scene == "Splash") continue;
    medians[v.scene].push_back(v.median);
    f.worst = std::max(f.worst, v.worst);
    f.firstWorst = std::max(f.firstWorst, v.firstFrame);
    f.over33 += v.over33;
    if (v.missingInFirstFrame >= 0)
      f.missingInFirstFrames = std::max(0, f.missingInFirstFrames) + v.missingInFirstFrame;
  }
  for (auto& [scene, values] : medians) {
    double sum = 0;
    for (double m : values) sum += m;
    f.median[scene] = sum / static_cast<double>(values.size());
  }
  f.peakMB = run.peakMB;
  return f;
}

// The tour visits the menu, Liora, Couple and Prom twice each, swiping the ring on the way, with
// every frame drawn.
void Tour(benchmark::State& state, const std::string& renderer, const std::string& flags,
          Shape shape) {
  static const std::vector<std::string> kTour{"Splash", "Menu", "Liora", "Menu",  "Couple",
                                              "Menu",   "Prom", "Menu",  "Liora", "Menu",
                                              "Couple", "Menu", "Prom",  "Menu"};
  Run run;
  for (auto _ : state)
    run = PlayFollowing(
        "tour", ReadScript("tour.script"), [] { return DataFolder("tour", true); },
        flags + " --draw-every-frame --screen " + shape.Name(), kTour, state);
  if (run.visits.empty()) return;
  const TourFigures f = Summarise(run);
  tours[renderer][shape.Name()] = f;
  const auto reference = tours[renderer].find(kShapes[0].Name());
  for (const char* scene : kScenes) {
    const double median = f.median.count(scene) ? f.median.at(scene) : 0;
    state.counters[std::string(scene) + "Ms"] = median;
    // Against the 1080 x 1920 median times the ratio of pixels: 1 where the cost follows them.
    if (reference != tours[renderer].end() && reference->second.median.count(scene))
      state.counters[std::string(scene) + "PerPixels"] =
          median / (reference->second.median.at(scene) * shape.Pixels() / kShapes[0].Pixels());
  }
  state.counters["worstFrameMs"] = f.worst;
  state.counters["framesOver33"] = f.over33;
  state.counters["arrivalWorstMs"] = f.firstWorst;
  state.counters["missingInFirstFrames"] = f.missingInFirstFrames;
  state.counters["peakMB"] = f.peakMB;
}

// Liora on the software renderer while items fly onto the doll with their sparkles.
void SoftwareLioraFrame(benchmark::State& state, Shape shape) {
  Run run;
  for (auto _ : state)
    run = PlayFollowing(
        "liora-items", ReadScript("liora-items.script"), [] { return DataFolder("liora", true); },
        "--software --draw-every-frame --screen " + shape.Name(), {"Splash", "Menu", "Liora"},
        state);
  if (run.visits.empty()) return;
  auto liora = std::find_if(run.visits.begin(), run.visits.end(),
                            [](const Visit& v) { return v.scene == "Liora"; });
  if (liora == run.visits.end()) {
    state.SkipWithError("Liora was not reached");
    return;
  }
  lioraMedian[shape.Name()] = liora->median;
  state.counters["medianFrameMs"] = liora->median;
  if (lioraMedian.count(kShapes[0].Name()))
    state.counters["medianPerPixels"] =
        liora->median / (lioraMedian[kShapes[0].Name()] * shape.Pixels() / kShapes[0].Pixels());
  state.counters["worstFrameMs"] = liora->worst;
  state.counters["framesOver16"] = liora->over16;
  state.counters["peakMB"] = run.peakMB;
}

void RegisterShapes() {
  for (const Shape& shape : kShapes) {
    benchmark::RegisterBenchmark(
        ("BM_TourSoftware/" + shape.Name()).c_str(),
        [shape](benchmark::State& s) { Tour(s, "software", "--software", shape); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    // GL through the Mesa driver here: the game picks the software renderer unless told.
    benchmark::RegisterBenchmark(
        ("BM_TourAccelerated/" + shape.Name()).c_str(),
        [shape](benchmark::State& s) { Tour(s, "gl", "--renderer gl", shape); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  }
  for (const Shape& shape : kShapes)
    benchmark::RegisterBenchmark(("BM_SoftwareLioraFrame/" + shape.Name()).c_str(),
                                 [shape](benchmark::State& s) { SoftwareLioraFrame(s, shape); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
}

// Liora opened twice with 100,000 saved looks: the save file is read while the transition plays,
// so neither first frame nor any later one waits for it.
void BM_LioraWithManyLooks(benchmark::State& state) {
  const std::string dir = DataFolder("looks", true);
  std::vector<save::OutfitData> looks(static_cast<size_t>(state.range(0)));
  for (size_t n = 0; n < looks.size(); ++n) {
    looks[n].hairIndex = static_cast<int>(n % 7);
    looks[n].dressIndex = static_cast<int>(1 + n % 6);
    looks[n].outfitIndex = static_cast<int>(n);
  }
  DiskFileSystem files(dir);
  std::string error;
  if (!save::SaveOutfits(files, dir + "/outfits_planner.save", looks, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Run run;
  for (auto _ : state)
    run = PlayFollowing(
        "looks", "4.5 tap @Deck\n8 tap @Canvas/TopBar/Back\n11 tap @Deck\n14.5 quit\n",
        [&dir] { return dir; }, "--software --draw-every-frame",
        {"Splash", "Menu", "Liora", "Menu", "Liora"}, state);
  if (run.visits.empty()) return;
  double first = 0, worst = 0;
  int visits = 0, missing = 0;
  for (const Visit& v : run.visits)
    if (v.scene == "Liora") {
      ++visits;
      first = std::max(first, v.firstFrame);
      worst = std::max(worst, v.worst);
      missing += std::max(0, v.missingInFirstFrame);
    }
  state.counters["arrivalWorstMs"] = first;
  state.counters["worstFrameMs"] = worst;
  state.counters["missingInFirstFrames"] = missing;
}
BENCHMARK(BM_LioraWithManyLooks)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

// The CPU time a running process has used, from /proc (-1 when it cannot be read).
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t nameEnd = stat.rfind(')');  // the name may hold spaces
  if (nameEnd == std::string::npos) return -1;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)  // utime and stime are fields 14 and 15
    if (i >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU used by the menu standing still from 7 s to 12 s after the start, read from the running
// game itself: comparing whole runs of different lengths measured the start-up's own variation
// (a GL start costs 10 s of CPU in Mesa's threads) more than the idle menu.
void IdleMenu(benchmark::State& state, const std::string& renderer) {
  const std::string dir = DataFolder("idle", true);
  double percent = -1;
  for (auto _ : state) {
    Play(QuitScript(13), dir, renderer);  // warms the disk cache
    const std::string cmd =
        std::string("exec env SDL_AUDIODRIVER=dummy ") + DRESSUP_EXECUTABLE +
        " --video offscreen --seed 1 --assets " GAME_SOURCE_DIR "/assets --data-dir " + dir +
        " --script " + QuitScript(13) + " " + renderer + " > /dev/null 2>&1";
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid < 0) break;
    std::this_thread::sleep_until(started + std::chrono::seconds(7));
    const double at7 = ProcessCpuSeconds(pid);
    std::this_thread::sleep_until(started + std::chrono::seconds(12));
    const double at12 = ProcessCpuSeconds(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    if (at7 >= 0 && at12 >= 0) percent = (at12 - at7) / 5.0 * 100;
  }
  if (percent < 0) state.SkipWithError("the game's CPU time could not be read");
  state.counters["idleCpuPercent"] = percent;
}
void BM_IdleMenuAccelerated(benchmark::State& state) {
  IdleMenu(state, "--renderer gl");
}
void BM_IdleMenuSoftware(benchmark::State& state) {
  IdleMenu(state, "--software");
}
BENCHMARK(BM_IdleMenuAccelerated)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_IdleMenuSoftware)->Unit(benchmark::kSecond)->Iterations(1);

// Start to the menu: without and with the disk cache of rasterised art.
void BM_ColdAndWarmStart(benchmark::State& state) {
  Run cold, warm;
  for (auto _ : state) {
    cold = Play(QuitScript(6), DataFolder("start", true), "");
    warm = Play(QuitScript(6), DataFolder("start", false), "");
  }
  // From the start: the game logs its first frame, the splash's (complete).
  const auto splashFirst = [](const Run& r) {
    const std::string mark = "First frame drawn after ";
    const size_t at = r.log.find(mark);
    return at == std::string::npos ? 0.0 : std::stod(r.log.substr(at + mark.size()));
  };
  state.counters["coldCpuSeconds"] = cold.cpuSeconds;
  state.counters["warmCpuSeconds"] = warm.cpuSeconds;
  state.counters["coldSplashFirstFrameMs"] = splashFirst(cold);
  state.counters["warmSplashFirstFrameMs"] = splashFirst(warm);
}
BENCHMARK(BM_ColdAndWarmStart)->Unit(benchmark::kSecond)->Iterations(1);

// The figures of every shape side by side, with the ratios the goals are stated in.
void PrintTable() {
  std::printf("\nScene medians (ms) and their ratio to 1080x1920's times the pixels\n");
  std::printf("%-9s %-10s", "renderer", "shape");
  for (const char* scene : kScenes) std::printf(" %13s", scene);
  std::printf(" %8s %6s %8s %7s %8s\n", "worst", ">33ms", "arrival", "missing", "peak MB");
  for (const auto& [renderer, shapes] : tours) {
    const auto reference = shapes.find(kShapes[0].Name());
    for (const Shape& shape : kShapes) {
      const auto it = shapes.find(shape.Name());
      if (it == shapes.end()) continue;
      const TourFigures& f = it->second;
      std::printf("%-9s %-10s", renderer.c_str(), shape.Name().c_str());
      for (const char* scene : kScenes) {
        const double m = f.median.count(scene) ? f.median.at(scene) : 0;
        double ratio = 0;
        if (reference != shapes.end() && reference->second.median.count(scene))
          ratio = m / (reference->second.median.at(scene) * shape.Pixels() / kShapes[0].Pixels());
        std::printf(" %6.2f (%4.2f)", m, ratio);
      }
      std::printf(" %8.1f %6d %8.1f %7d %8.1f\n", f.worst, f.over33, f.firstWorst,
                  f.missingInFirstFrames, f.peakMB);
    }
  }
  if (tours.count("gl") && tours.count("software")) {
    std::printf("\nPeak memory, GL against the software renderer:");
    for (const Shape& shape : kShapes) {
      const auto gl = tours["gl"].find(shape.Name()), sw = tours["software"].find(shape.Name());
      if (gl != tours["gl"].end() && sw != tours["software"].end() && sw->second.peakMB > 0)
        std::printf(" %s %.2f", shape.Name().c_str(), gl->second.peakMB / sw->second.peakMB);
    }
    std::printf("\n");
  }
  if (!lioraMedian.empty()) {
    std::printf("Software Liora while items fly, median ms (ratio):");
    for (const Shape& shape : kShapes)
      if (lioraMedian.count(shape.Name()) && lioraMedian.count(kShapes[0].Name()))
        std::printf(" %s %.2f (%.2f)", shape.Name().c_str(), lioraMedian[shape.Name()],
                    lioraMedian[shape.Name()] /
                        (lioraMedian[kShapes[0].Name()] * shape.Pixels() / kShapes[0].Pixels()));
    std::printf("\n");
  }
}
}  // namespace

int main(int argc, char** argv) {
  RegisterShapes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
#else
int main() {
  return 0;
}
#endif

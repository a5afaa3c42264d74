// What the player feels, measured on the real game executable with its own assets, art made
// from scratch (or from the disk cache where a case says so): scene arrival, menu arrival and
// swipes, the software renderer's Liora frame, idle CPU in the menu, cold and warm start. Each
// case reads the game's own `--stats` report. Runs take real time (about three minutes in all).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef DRESSUP_EXECUTABLE
namespace {
namespace fs = std::filesystem;

struct Visit {
  std::string scene;
  int frames = 0;
  double median = 0, worst = 0, firstFrame = 0;
  int over16 = 0, over33 = 0;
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
    if (std::sscanf(l.c_str(), "Stats: %63[^,], %d, %lf, %lf, %d, %d, %lf", name, &v.frames,
                    &v.median, &v.worst, &v.over16, &v.over33, &v.firstFrame) == 7) {
      v.scene = name;
      run.visits.push_back(v);
    }
  }
  return run;
}

const std::string kScripts = GAME_SOURCE_DIR "/bench/scripts/";

// A script that only quits after `seconds`, in a folder of its own.
std::string QuitScript(int seconds) {
  const fs::path dir = fs::temp_directory_path() / "dressup-feel-scripts";
  fs::create_directories(dir);
  const fs::path file = dir / ("quit-" + std::to_string(seconds) + ".script");
  std::ofstream(file) << seconds << " quit\n";
  return file.string();
}

// The tour visits the menu, Liora, Couple and Prom twice each, swiping the ring on the way.
void Tour(benchmark::State& state, const std::string& renderer) {
  Run run;
  for (auto _ : state)
    run =
        Play(kScripts + "tour.script", DataFolder("tour", true), renderer + " --draw-every-frame");
  double arrivalWorst = 0, sceneWorst = 0, menuWorst = 0;
  int sceneOver33 = 0, menuOver16 = 0, menuOver33 = 0, dressUps = 0;
  for (const Visit& v : run.visits) {
    if (v.scene == "Splash") continue;
    if (v.scene == "Menu") {
      menuWorst = std::max(menuWorst, v.worst);
      menuOver16 += v.over16, menuOver33 += v.over33;
    } else {
      ++dressUps;
      arrivalWorst = std::max(arrivalWorst, v.firstFrame);
      sceneWorst = std::max(sceneWorst, v.worst);
      sceneOver33 += v.over33;
    }
  }
  if (dressUps < 6) state.SkipWithError("the tour did not visit six dress-up scenes");
  state.counters["arrivalWorstMs"] = arrivalWorst;
  state.counters["sceneWorstFrameMs"] = sceneWorst;
  state.counters["sceneFramesOver33"] = sceneOver33;
  state.counters["menuWorstFrameMs"] = menuWorst;
  state.counters["menuFramesOver16"] = menuOver16;
  state.counters["menuFramesOver33"] = menuOver33;
  state.counters["peakMB"] = run.peakMB;
}
// GL through the Mesa driver here: the game picks the software renderer unless told.
void BM_TourAccelerated(benchmark::State& state) {
  Tour(state, "--renderer gl");
}
void BM_TourSoftware(benchmark::State& state) {
  Tour(state, "--software");
}
BENCHMARK(BM_TourAccelerated)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_TourSoftware)->Unit(benchmark::kSecond)->Iterations(1);

// Liora on the software renderer while items fly onto the doll with their sparkles.
void BM_SoftwareLioraFrame(benchmark::State& state) {
  Run run;
  for (auto _ : state)
    run = Play(kScripts + "liora-items.script", DataFolder("liora", true),
               "--software --draw-every-frame");
  auto liora = std::find_if(run.visits.begin(), run.visits.end(),
                            [](const Visit& v) { return v.scene == "Liora"; });
  if (liora == run.visits.end()) {
    state.SkipWithError("Liora was not reached");
    return;
  }
  state.counters["medianFrameMs"] = liora->median;
  state.counters["worstFrameMs"] = liora->worst;
  state.counters["framesOver16"] = liora->over16;
  state.counters["peakMB"] = run.peakMB;
}
BENCHMARK(BM_SoftwareLioraFrame)->Unit(benchmark::kSecond)->Iterations(1);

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
  const auto splashFirst = [](const Run& r) {
    return r.visits.empty() ? 0.0 : r.visits.front().firstFrame;
  };
  state.counters["coldCpuSeconds"] = cold.cpuSeconds;
  state.counters["warmCpuSeconds"] = warm.cpuSeconds;
  state.counters["coldSplashFirstFrameMs"] = splashFirst(cold);
  state.counters["warmSplashFirstFrameMs"] = splashFirst(warm);
}
BENCHMARK(BM_ColdAndWarmStart)->Unit(benchmark::kSecond)->Iterations(1);
}  // namespace
#endif

// The online game services with a scripted transport: sign-in and the stored account, the score
// queue and its retries, the leaderboard screen online and offline.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "services/gameservices/OnlineGameServices.h"
#include "tests/support/Files.h"
#include "tests/support/Headless.h"

namespace {

// Plays the leaderboard service by hand: the scripted transport holds each request, the test
// chooses its answer, and a later frame hands that answer to the services. Make stands for a
// launch of the game; it replaces the services and the transport but keeps the runtime, so the
// account file and the queue file carry over from one launch to the next. A typical test signs in,
// reports a score or opens the board, answers the requests oldest first, steps a frame, then
// checks the callbacks, the files, the screen text and what is sent next.
constexpr const char* kUrl = "http://127.0.0.1:9";
constexpr const char* kBoard = "crowns_total";
// An account with this 64-character token and the id "7" is accepted, while one with the id "x"
// and the token "t" is put aside as corrupt.
const std::string kToken(64, 'a');

// Requests wait until the test answers them; answers arrive at the next Poll.
class ScriptedTransport : public IHttpTransport {
 public:
  // A request together with the callback that its answer must reach.
  struct Sent {
    HttpRequest request;
    std::function<void(HttpResponse)> done;
  };
  void Send(HttpRequest request, std::function<void(HttpResponse)> done) override {
    sent.push_back({std::move(request), std::move(done)});
  }
  void Poll() override {
    // Takes the whole list out before calling back, so an answer added by a callback would wait
    // for the next Poll and not disturb this loop. The clear makes the moved-from vector surely
    // empty.
    auto due = std::move(ready);
    ready.clear();
    for (auto& [done, response] : due) done(response);
  }
  // Answers the oldest unanswered request.
  HttpRequest Answer(int status, const std::string& body = "", const std::string& retryAfter = "") {
    EXPECT_FALSE(sent.empty());
    // EXPECT_FALSE records the failure but does not stop, and front() on an empty deque is
    // undefined, so an empty request goes back instead.
    if (sent.empty()) return {};
    Sent s = std::move(sent.front());
    sent.pop_front();
    // The callback is only put in line here and runs at the next Poll. Status 0 plays a request
    // that got no HTTP answer; the text "refused" goes with that status alone.
    ready.emplace_back(std::move(s.done),
                       HttpResponse{status, body, status ? "" : "refused", retryAfter});
    return s.request;
  }
  // In the order of sending. Opening the board sends two requests, the top first and the player's
  // own place second, and tests answer them in that order.
  std::deque<Sent> sent;
  std::vector<std::pair<std::function<void(HttpResponse)>, HttpResponse>> ready;
};

class OnlineGameServicesTest : public ::testing::Test {
 protected:
  OnlineGameServicesTest() { Make(); }
  void Make() {
    // The old services go before the new ones exist, as when a game is closed and started again.
    // Their transport goes with them, along with any request still unanswered.
    services.reset();
    auto scripted = std::make_unique<ScriptedTransport>();
    // Taken before the move, since the services own the transport afterwards. The pointer holds
    // until the next Make.
    transport = scripted.get();
    services = std::make_unique<OnlineGameServices>(runtime.engine(), kUrl, std::move(scripted));
    services->Activate();
  }
  void WriteAccount(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the services look for it. An earlier account is overwritten.
    std::ofstream(runtime.dataDir() + "/leaderboard-account.json") << text;
  }
  // Signs in as player 7 without any request. The file is written after Activate and still counts,
  // because the account is looked up at the sign-in.
  void SignInStored() {
    WriteAccount(
        nlohmann::json{{"url", kUrl}, {"id", "7"}, {"token", kToken}, {"name", "Lucky Owl 1234"}}
            .dump());
    services->Authenticate(nullptr);
    runtime.Step();
    ASSERT_TRUE(services->IsAuthenticated());
  }
  // The service's answer to a registration. A test that registers again passes another id, so that
  // the next score shows which player it is sent for.
  std::string Registered(const std::string& id = "7") {
    return nlohmann::json{{"id", id}, {"token", kToken}, {"name", "Silver Fox 1234"}}.dump();
  }
  // Reads the file afresh at each call, so checks see what a relaunch would find. Text that is not
  // JSON makes parse throw, which fails the test.
  nlohmann::json Queue() { return nlohmann::json::parse(ReadFile(services->QueuePath())); }

  // Comes before the services so that it outlives them; its data directory is what makes one
  // launch remember the last.
  HeadlessRuntime runtime;
  ScriptedTransport* transport = nullptr;
  std::unique_ptr<OnlineGameServices> services;
};

TEST_F(OnlineGameServicesTest, SignInRegistersOnceAndLaterLaunchesUseTheStoredAccount) {
  std::vector<bool> results;
  services->Authenticate([&](bool ok) { results.push_back(ok); });
  services->Authenticate([&](bool ok) { results.push_back(ok); });  // the start step asks twice
  // The second call joins the registration already under way: one request, and its one answer
  // serves both callbacks.
  ASSERT_EQ(transport->sent.size(), 1u);
  HttpRequest request = transport->Answer(201, Registered());
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, std::string(kUrl) + "/v1/players");
  EXPECT_TRUE(results.empty());
  runtime.Step();
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  const auto stored = nlohmann::json::parse(ReadFile(services->AccountPath()));
  EXPECT_EQ(stored["id"], "7");
  EXPECT_EQ(stored["token"], kToken);
  // The token in this file authorizes the score reports, so the owner alone may read and write it.
  // The mask leaves out file type bits, and equality rules out any further right.
  EXPECT_EQ(
      std::filesystem::status(services->AccountPath()).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  Make();  // the next launch
  bool ok = false;
  services->Authenticate([&](bool result) { ok = result; });
  runtime.Step();
  EXPECT_TRUE(ok);
  // The stored account is enough by itself: this sign-in succeeds without asking the service
  // anything.
  EXPECT_TRUE(transport->sent.empty());
}

TEST_F(OnlineGameServicesTest, AFailedRegistrationSignsNobodyInAndTheNextSignInTriesAgain) {
  bool result = true;
  services->Authenticate([&](bool ok) { result = ok; });
  transport->Answer(0);
  runtime.Step();
  EXPECT_FALSE(result);
  EXPECT_FALSE(services->IsAuthenticated());
  EXPECT_TRUE(runtime.log().Contains("registration failed"));
  // An explicit sign-in sends its request inside the call; it does not wait out the delay that
  // registrations retried by themselves keep.
  services->Authenticate(nullptr);
  EXPECT_EQ(transport->sent.size(), 1u);
}

TEST_F(OnlineGameServicesTest, AnUnusableAccountFileMeansANewRegistrationAndIsKeptAside) {
  // Three kinds of damage: text that is not JSON, an object whose id and token are unusable, and
  // valid JSON that is not an object.
  for (const std::string& text :
       {std::string("{not json"),
        std::string(R"({"url":"http://127.0.0.1:9","id":"x","token":"t"})"),
        std::string(R"([1,2])")}) {
    WriteAccount(text);
    Make();
    services->Authenticate(nullptr);
    EXPECT_TRUE(runtime.log().Contains("is corrupt")) << text;
    ASSERT_EQ(transport->sent.size(), 1u) << text;
    EXPECT_EQ(transport->sent.front().request.url, std::string(kUrl) + "/v1/players");
    EXPECT_FALSE(std::filesystem::exists(services->AccountPath()));
    // Otherwise the message of this pass would satisfy the "is corrupt" check of the next one.
    runtime.log().Clear();
  }
  // The rfind from position 0 matches names that begin with the account file's name. Three files
  // mean that each damaged one got a name of its own and none replaced another; no registration
  // was answered, so no live account file is counted.
  int asideFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(runtime.dataDir()))
    if (entry.path().filename().string().rfind("leaderboard-account.json", 0) == 0) ++asideFiles;
  EXPECT_EQ(asideFiles, 3);
}

TEST_F(OnlineGameServicesTest, ScoresWaitInTheQueueFileAndAreRetriedWithAGrowingDelay) {
  SignInStored();
  std::vector<bool> results;
  services->ReportScore(5, kBoard, [&](bool ok) { results.push_back(ok); });
  // The score is in the file before any answer, even before the next frame, so closing the game at
  // this moment would not lose it.
  EXPECT_EQ(Queue()["pending"][kBoard], 5);
  runtime.Step();
  ASSERT_EQ(transport->sent.size(), 1u);
  HttpRequest first = transport->Answer(0);
  EXPECT_EQ(first.url, std::string(kUrl) + "/v1/boards/crowns_total/scores");
  EXPECT_EQ(nlohmann::json::parse(first.body), (nlohmann::json{{"player", "7"}, {"score", 5}}));
  bool authorized = false;
  for (const auto& [name, value] : first.headers)
    authorized |= name == "Authorization" && value == "Bearer " + kToken;
  EXPECT_TRUE(authorized);
  runtime.Step();
  EXPECT_EQ(results, std::vector<bool>{false});  // the caller learns it did not go out yet

  // Each failure doubles the wait: 1 s, 2 s, 4 s.
  for (double delay : {1.0, 2.0, 4.0}) {
    // Looks just before and just after the due time. For the delay of 2 s nothing may be sent
    // after 1.9 s, and one request must be there after 2.1 s.
    runtime.StepFor(static_cast<float>(delay) - 0.1f);
    EXPECT_TRUE(transport->sent.empty()) << "before " << delay << " s";
    runtime.StepFor(0.2f);
    ASSERT_EQ(transport->sent.size(), 1u) << "after " << delay << " s";
    // The first two retries get 503 and the third, at 4 s, gets 200. All three carry the same
    // accepting body, yet the wait goes on doubling after a 503: the status decides, not the body.
    transport->Answer(delay < 4 ? 503 : 200, R"({"accepted":true,"best":5,"rank":3})");
    runtime.Step();
  }
  EXPECT_EQ(services->retryDelay(), 0);
  EXPECT_TRUE(Queue()["pending"].empty());
  // The best stays after the queue is empty. The offline board shows it, and a player registered
  // anew is sent it.
  EXPECT_EQ(Queue()["best"][kBoard], 5);
  EXPECT_EQ(results, std::vector<bool>{false});  // one answer per report
  // Longer than the 8 s that a fourth wait would last, so a retry left over would show up here.
  runtime.StepFor(10);
  EXPECT_TRUE(transport->sent.empty());
}

TEST_F(OnlineGameServicesTest, AReportQueuedWhileOneIsInFlightIsSentAfterItAndKeepsTheHigher) {
  SignInStored();
  services->ReportScore(3, kBoard, nullptr);
  runtime.Step();
  ASSERT_EQ(transport->sent.size(), 1u);
  // With 3 in flight, 4 and then 2 arrive. The queue keeps one score for the board, the higher, so
  // 2 changes nothing. The answer with best 3 settles the 3 but not the 4, which goes out next.
  services->ReportScore(4, kBoard, nullptr);
  services->ReportScore(2, kBoard, nullptr);
  runtime.Step();
  EXPECT_EQ(transport->sent.size(), 1u);  // one send at a time
  transport->Answer(200, R"({"accepted":true,"best":3,"rank":1})");
  // The first frame delivers the answer; the second gives the services a frame to send the score
  // still waiting.
  runtime.Step();
  runtime.Step();
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(transport->sent.front().request.body)["score"], 4);
}

TEST_F(OnlineGameServicesTest, WithoutNetworkNothingIsSentAndTheQueueWaits) {
  SignInStored();
  runtime.device().reachability = NetworkReachability::NotReachable;
  bool result = true;
  services->ReportScore(9, kBoard, [&](bool ok) { result = ok; });
  EXPECT_TRUE(result);  // not inside the call
  runtime.StepFor(5);
  EXPECT_FALSE(result);
  // The request was not even tried, yet the caller has been told false. The 9 stays queued for
  // when the network is back.
  EXPECT_TRUE(transport->sent.empty());
  runtime.device().reachability = NetworkReachability::ViaLocalArea;
  // No new report or sign-in is needed: the services notice the network themselves within this
  // time.
  runtime.StepFor(20);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(transport->sent.front().request.body)["score"], 9);
}

TEST_F(OnlineGameServicesTest, TheQueueSurvivesARelaunchAndIsSentAfterTheSignIn) {
  SignInStored();
  services->ReportScore(11, kBoard, nullptr);
  runtime.Step();
  transport->Answer(0);
  runtime.Step();
  Make();
  EXPECT_TRUE(transport->sent.empty());
  services->Authenticate(nullptr);
  // The new services were given no report, so the 11 sent here can only come from the queue file,
  // and the player from the account file.
  runtime.StepFor(0.1f);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(transport->sent.front().request.body)["score"], 11);
}

TEST_F(OnlineGameServicesTest, OnlyAnAnswerWithTheBestSettlesAScoreAndAnUnusableRequestIsDropped) {
  SignInStored();
  struct Case {
    int status;
    std::string body;
    // Whether the score is still queued after this answer.
    bool kept;
  };
  // A score leaves the queue when the answer names a best that covers it: best 4 does not settle
  // 500, and a 200 without a readable best settles nothing. The last two cases are dropped, as the
  // same request would only be refused again.
  const Case cases[] = {
      {422, R"({"error":"implausible","best":4})", true},
      {422, R"({"error":"score out of range"})", true},
      {500, "", true},
      {429, R"({"error":"rate limited"})", true},
      {200, "not json", true},
      {200, R"({"accepted":true})", true},
      {404, R"({"error":"unknown board"})", false},
      {400, R"({"error":"bad request"})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    // From the second pass on 500 is already the stored best, and the report is still queued and
    // sent: an equal score is not skipped.
    services->ReportScore(500, kBoard, nullptr);
    runtime.Step();
    ASSERT_EQ(transport->sent.size(), 1u);
    transport->Answer(c.status, c.body);
    runtime.Step();
    EXPECT_EQ(services->pending().count(kBoard), c.kept ? 1u : 0u);
    EXPECT_EQ(Queue()["pending"].contains(kBoard), c.kept);
    runtime.StepFor(70);  // past any back-off: a kept score goes out again by itself
    EXPECT_EQ(transport->sent.size(), c.kept ? 1u : 0u);
    // A kept score has gone out again by now. Accepting it empties the queue, so the next case
    // starts with nothing pending and nothing in flight.
    if (c.kept) {
      transport->Answer(200, R"({"accepted":true,"best":500,"rank":1})");
      runtime.Step();
    }
    EXPECT_TRUE(services->pending().empty());
  }
  EXPECT_EQ(Queue()["best"][kBoard], 500);
}

TEST_F(OnlineGameServicesTest, AScoreTakenInPartKeepsTheRestQueuedUntilTheServiceSaysItCanBeTaken) {
  SignInStored();
  bool result = false;
  services->ReportScore(40, kBoard, [&](bool ok) { result = ok; });
  runtime.Step();
  // Of 40 the service takes 23 and leaves 17 for 16 s later. The caller hears success although
  // part of the score is still to come.
  transport->Answer(200, R"({"accepted":true,"best":23,"rank":5,"remaining":17,"retryAfter":16})");
  runtime.Step();
  EXPECT_TRUE(result);
  // The queue holds the whole 40 and not the 17 left, because a report carries a total; the next
  // request sends 40 again.
  EXPECT_EQ(Queue()["pending"][kBoard], 40);
  EXPECT_TRUE(runtime.log().Contains(
      "score 40 taken by \"crowns_total\" up to 23, rank 5; the rest in 16 s"));
  // The wait is the 16 s of the answer, not the 1 s of a first failure: nothing after 15.5 s, one
  // request after 16.5 s.
  runtime.StepFor(15.5f);
  EXPECT_TRUE(transport->sent.empty());
  runtime.StepFor(1);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(transport->sent.front().request.body)["score"], 40);
  transport->Answer(200, R"({"accepted":true,"best":40,"rank":2,"remaining":0})");
  runtime.Step();
  EXPECT_TRUE(services->pending().empty());
}

TEST_F(OnlineGameServicesTest, WhileTheServiceTakesAScoreInPartsTheBoardSaysMoreCrownsAreComing) {
  SignInStored();
  services->ReportScore(40, kBoard, nullptr);
  runtime.Step();
  transport->Answer(200, R"({"accepted":true,"best":23,"rank":1,"remaining":17,"retryAfter":16})");
  runtime.Step();
  // Answers the two requests of an open board, the top and then the player's place, both with the
  // same line, and steps the frame that delivers them.
  const auto showBoard = [&](int score) {
    const std::string me =
        R"({"rank":1,"player":"7","name":"Lucky Owl 1234","score":)" + std::to_string(score) + "}";
    transport->Answer(200, R"({"players":1,"entries":[)" + me + "]}");
    transport->Answer(200, R"({"players":1,"player":)" + me + "}");
    runtime.Step();
  };
  services->ShowLeaderboardUI(kBoard);
  showBoard(23);
  EXPECT_EQ(services->screen().EntriesText(),
            "1. Lucky Owl 1234  23  (you)\n\nYour rank: 1 of 1\nMore crowns on the way");
  EXPECT_TRUE(runtime.log().Contains("Your rank: 1 of 1, more crowns on the way"));
  // The rest is taken: the open board is read again and the line goes.
  runtime.StepFor(16.5f);
  // Answers the 40 sent again after its wait. Once the step delivers this, the services ask for
  // the open board anew, and those are the two requests that showBoard(40) answers.
  transport->Answer(200, R"({"accepted":true,"best":40,"rank":1,"remaining":0})");
  runtime.Step();
  showBoard(40);
  EXPECT_EQ(services->screen().EntriesText(), "1. Lucky Owl 1234  40  (you)\n\nYour rank: 1 of 1");
}

TEST_F(OnlineGameServicesTest, AForgottenOrDamagedAccountMeansANewPlayerWhoGetsTheWholeTotal) {
  SignInStored();
  services->ReportScore(6, kBoard, nullptr);
  runtime.Step();
  transport->Answer(200, R"({"accepted":true,"best":6,"rank":1})");
  runtime.Step();
  ASSERT_TRUE(services->pending().empty());

  // The service no longer knows the token of a later report: registering again is automatic,
  // and the new player gets the best this game reached, not only the last report.
  services->ReportScore(5, kBoard, nullptr);
  runtime.Step();
  transport->Answer(401, R"({"error":"bad token"})");
  runtime.Step();
  EXPECT_FALSE(services->IsAuthenticated());
  // Long enough for the first wait of about a second. The request found then is a registration,
  // not the refused score, since the old token is of no use any more.
  runtime.StepFor(1.5f);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(transport->Answer(201, Registered("8")).url, std::string(kUrl) + "/v1/players");
  runtime.StepFor(0.1f);
  ASSERT_EQ(transport->sent.size(), 1u);
  // The new player 8 starts with nothing on the service, so the best of 6 goes out although the
  // report that failed was 5.
  EXPECT_EQ(nlohmann::json::parse(transport->sent.front().request.body),
            (nlohmann::json{{"player", "8"}, {"score", 6}}));
  transport->Answer(200, R"({"accepted":true,"best":6,"rank":1})");
  runtime.Step();

  // A damaged account file on the next launch: the same, though nothing was pending.
  WriteAccount("{damaged");
  Make();
  services->Authenticate(nullptr);
  transport->Answer(201, Registered("9"));
  runtime.StepFor(0.1f);
  ASSERT_EQ(transport->sent.size(), 1u);
  // Nothing was pending this time: the 6 comes from the best kept in the queue file, which the
  // damage to the account file does not touch.
  EXPECT_EQ(nlohmann::json::parse(transport->sent.front().request.body),
            (nlohmann::json{{"player", "9"}, {"score", 6}}));
}

TEST_F(OnlineGameServicesTest, AScoreKeptWhileTheSignInFailsIsSentOnceARegistrationSucceeds) {
  for (int failure : {0, 500, 503}) {
    SCOPED_TRACE(failure);
    // Makes each pass a first launch. The files must go before Make, because the queue is read
    // while the services are being set up.
    std::filesystem::remove(runtime.dataDir() + "/leaderboard-queue.json");
    std::filesystem::remove(runtime.dataDir() + "/leaderboard-account.json");
    Make();
    services->Authenticate(nullptr);
    transport->Answer(failure);
    runtime.Step();
    ASSERT_FALSE(services->IsAuthenticated());

    // Takes a score with nobody signed in, where ReportScore would fail, and writes it to the
    // queue at once.
    EXPECT_TRUE(services->KeepScore(12, kBoard));
    EXPECT_EQ(Queue()["pending"][kBoard], 12);
    // The refusal comes back from the call itself, as there is no callback to tell.
    EXPECT_FALSE(services->KeepScore(1, "bad board"));
    // Registration is tried again after a back-off, and the queue survives a relaunch meanwhile.
    Make();
    // Nobody calls Authenticate after this relaunch. The score waiting in the queue is enough to
    // make the services register by themselves.
    runtime.StepFor(0.1f);
    ASSERT_EQ(transport->sent.size(), 1u);
    transport->Answer(failure);
    // Half a second is inside the first wait of about 1 s; the further second below goes past it.
    runtime.StepFor(0.5f);
    EXPECT_TRUE(transport->sent.empty()) << "retried before its back-off";
    runtime.StepFor(1);
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->Answer(201, Registered()).url, std::string(kUrl) + "/v1/players");
    // This short time covers both steps: the sign-in from the answer, then the sending of the kept
    // score.
    runtime.StepFor(0.1f);
    EXPECT_TRUE(services->IsAuthenticated());
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(transport->sent.front().request.body)["score"], 12);
    transport->Answer(200, R"({"accepted":true,"best":12,"rank":1})");
    runtime.Step();
    EXPECT_TRUE(services->pending().empty());
  }
}

TEST_F(OnlineGameServicesTest, ReportsWithoutSignInOrWithABadBoardIdFail) {
  bool result = true;
  services->ReportScore(1, kBoard, [&](bool ok) { result = ok; });
  runtime.Step();
  EXPECT_FALSE(result);
  SignInStored();
  // Set back to true, or the false of the first report would hide a callback that never came.
  result = true;
  // The id becomes part of the request's path, where "/" and "?" would turn it into another
  // address. It is refused before anything is sent.
  services->ReportScore(1, "../admin?x=", [&](bool ok) { result = ok; });
  runtime.Step();
  EXPECT_FALSE(result);
  EXPECT_TRUE(transport->sent.empty());
}

TEST_F(OnlineGameServicesTest, TheBoardShowsTheTopTenAndThePlayersRank) {
  SignInStored();
  services->ShowLeaderboardUI(kBoard);
  EXPECT_TRUE(services->screen().shown());
  EXPECT_EQ(services->screen().EntriesText(), "Loading…");
  // The top and the player's own place are asked for together, and the text waits for both
  // answers.
  ASSERT_EQ(transport->sent.size(), 2u);
  EXPECT_EQ(transport
                ->Answer(200, R"({"board":"crowns_total","players":12,"entries":[
      {"rank":1,"player":"3","name":"Golden Swan 4821","score":40},
      {"rank":2,"player":"7","name":"Lucky Owl 1234","score":31}]})")
                .url,
            std::string(kUrl) + "/v1/boards/crowns_total/top?limit=10");
  // The place comes without neighbours, so nothing is added between the top and the rank line. The
  // total of 12 is the count of players, not of the lines shown.
  transport->Answer(
      200,
      R"({"players":12,"player":{"rank":2,"player":"7","name":"Lucky Owl 1234","score":31},"entries":[]})");
  runtime.Step();
  EXPECT_EQ(services->screen().EntriesText(),
            "1. Golden Swan 4821  40\n2. Lucky Owl 1234  31  (you)\n\nYour rank: 2 of 12");
  EXPECT_TRUE(runtime.log().Contains("shown, 2 entries, Your rank: 2 of 12"));
}

TEST_F(OnlineGameServicesTest, AnswersWithFieldsOfTheWrongKindAreReadAsFarAsTheyGo) {
  SignInStored();
  services->ShowLeaderboardUI(kBoard);
  // The entry 7 is no object and is skipped. In the next one the text rank and the score 2.5 read
  // as 0 and the number given as name as "?", which makes the line "0. ?  0". The good entry after
  // them still shows.
  transport->Answer(200, R"({"players":"many","entries":[7,{"rank":"1","name":3,"score":2.5},
      {"rank":2,"player":"7","name":"Lucky Owl 1234","score":31}]})");
  // The total of 12 is usable and the rank "two" is not, hence "0 of 12".
  transport->Answer(200, R"({"players":12,"player":{"rank":"two"}})");
  runtime.Step();
  EXPECT_EQ(services->screen().EntriesText(),
            "0. ?  0\n2. Lucky Owl 1234  31  (you)\n\nYour rank: 0 of 12");
}

TEST_F(OnlineGameServicesTest, AScoreTakenWhileTheBoardIsOpenRefreshesIt) {
  SignInStored();
  services->ShowLeaderboardUI(kBoard);
  transport->Answer(200, R"({"players":0,"entries":[]})");
  // This 404 means that the player has no score on the board yet; it is shown as a rank line, not
  // as a failure.
  transport->Answer(404, R"({"error":"not ranked"})");
  runtime.Step();
  EXPECT_EQ(services->screen().EntriesText(), "No scores yet\n\nYour rank: not ranked yet");
  services->ReportScore(2, kBoard, nullptr);
  // Answered without a step in between: with a signed-in player and nothing in flight, the report
  // is sent inside the call.
  transport->Answer(200, R"({"accepted":true,"best":2,"rank":1})");
  runtime.Step();
  ASSERT_EQ(transport->sent.size(), 2u);  // the board asked for again
  transport->Answer(
      200,
      R"({"players":1,"entries":[{"rank":1,"player":"7","name":"Lucky Owl 1234","score":2}]})");
  transport->Answer(
      200, R"({"players":1,"player":{"rank":1,"player":"7","name":"Lucky Owl 1234","score":2}})");
  runtime.Step();
  EXPECT_EQ(services->screen().EntriesText(), "1. Lucky Owl 1234  2  (you)\n\nYour rank: 1 of 1");
}

TEST_F(OnlineGameServicesTest, OfflineTheBoardShowsTheLocalBestWithANote) {
  SignInStored();
  services->ReportScore(8, kBoard, nullptr);
  runtime.Step();
  // The report fails, so the service never took the 8. The board still shows it as the player's
  // best, from what this game keeps itself.
  transport->Answer(0);
  runtime.Step();
  services->ShowLeaderboardUI(kBoard);
  transport->Answer(0);
  transport->Answer(0);
  runtime.Step();
  EXPECT_EQ(services->screen().EntriesText(),
            "Offline\nYour best: 8\nScores are sent when you are back online");
}

// Ten players from rank 1 on, as the top answers them.
std::string TopTen() {
  // The ids run from 101 to 110 and the scores from 99 down to 90. Player 7 is not among them, so
  // no line of the top gets "(you)".
  nlohmann::json entries = nlohmann::json::array();
  for (int rank = 1; rank <= 10; ++rank)
    entries.push_back({{"rank", rank},
                       {"player", std::to_string(100 + rank)},
                       {"name", "P" + std::to_string(rank)},
                       {"score", 100 - rank}});
  return nlohmann::json{{"players", 20}, {"entries", entries}}.dump();
}

TEST_F(OnlineGameServicesTest, OutsideTheTopTheBoardShowsThePlayersPlaceBetweenItsNeighbours) {
  // Ends with a line break, so the text of each case follows directly. The case for rank 10 starts
  // with another break, which makes the empty line before the rank.
  const std::string top =
      "1. P1  99\n2. P2  98\n3. P3  97\n4. P4  96\n5. P5  95\n6. P6  94\n7. P7  93\n8. P8  92\n"
      "9. P9  91\n10. P10  90\n";
  struct Case {
    int rank;
    std::string shown;  // below the top
  };
  // At rank 14 the neighbours are 13 and 15; ranks 11 and 12 are not shown, so "…" marks the gap.
  const Case cases[] = {
      {14, "…\n13. Ash  5\n14. Lucky Owl 1234  4  (you)\n15. Elm  3\n\nYour rank: 14 of 20"},
      // Right under the top: no gap to mark, and the neighbour above is in the top already.
      {11, "11. Lucky Owl 1234  4  (you)\n12. Elm  3\n\nYour rank: 11 of 20"},
      // In the top: marked there, and the neighbour below is not shown after it.
      {10, "\nYour rank: 10 of 20"},
  };
  SignInStored();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    services->ShowLeaderboardUI(kBoard);
    ASSERT_EQ(transport->sent.size(), 2u);
    transport->Answer(200, TopTen());
    // The service's answer for the ranks just above, at and just below the player. For rank 11 the
    // one above is the tenth of the top, so it bears the name P10 and must not appear twice.
    const nlohmann::json around = nlohmann::json::array(
        {{{"rank", c.rank - 1},
          {"player", "41"},
          {"name", c.rank == 11 ? "P10" : "Ash"},
          {"score", 5}},
         {{"rank", c.rank}, {"player", "7"}, {"name", "Lucky Owl 1234"}, {"score", 4}},
         {{"rank", c.rank + 1}, {"player", "42"}, {"name", "Elm"}, {"score", 3}}});
    EXPECT_EQ(
        transport
            ->Answer(
                200,
                nlohmann::json{{"players", 20}, {"player", around[1]}, {"entries", around}}.dump())
            .url,
        std::string(kUrl) + "/v1/boards/crowns_total/players/7?around=1");
    runtime.Step();
    EXPECT_EQ(services->screen().EntriesText(), top + c.shown);
  }
  // Written in the first pass. The log is not cleared between cases, so it can be checked after
  // the loop.
  EXPECT_TRUE(runtime.log().Contains("shown, 10 entries, 3 around, Your rank: 14 of 20"));
}

TEST_F(OnlineGameServicesTest, ANewPlayerWhomTheBoardDoesNotKnowYetIsNoFailureAndNotOffline) {
  SignInStored();
  services->ShowLeaderboardUI(kBoard);
  transport->Answer(200, TopTen());
  transport->Answer(404, R"({"error":"not ranked"})");
  runtime.Step();
  const std::string shown = services->screen().EntriesText();
  // The text after the last line break. Without any break, rfind gives npos, and adding 1 wraps to
  // 0, which takes the whole text.
  EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), "Your rank: not ranked yet");
  EXPECT_EQ(shown.find("Offline"), std::string::npos);
  // A missing rank is an ordinary answer for a new player, so it must not be logged as a warning
  // or an error.
  EXPECT_TRUE(runtime.log().Texts(LogLevel::Warning).empty());
  EXPECT_TRUE(runtime.log().Texts(LogLevel::Error).empty());
}

TEST_F(OnlineGameServicesTest, OnlyWhenTheServiceCannotBeReachedDoesTheBoardSayOffline) {
  struct Case {
    int status;  // of the top's answer
    std::string shown;
  };
  // No answer at all counts as offline, and so do 502 and 504, with which a gateway says that it
  // got no proper answer from the service behind it. With 500 and 429 something did answer, so the
  // board says "not available" and promises no later sending.
  const Case cases[] = {
      {0, "Offline\nYour best: 8\nScores are sent when you are back online"},
      {502, "Offline\nYour best: 8\nScores are sent when you are back online"},
      {504, "Offline\nYour best: 8\nScores are sent when you are back online"},
      {500, "The leaderboard is not available right now\nYour best: 8"},
      {429, "The leaderboard is not available right now\nYour best: 8"},
  };
  SignInStored();
  services->ReportScore(8, kBoard, nullptr);
  // The 8 is settled here, so the text below takes it from the stored best and not from the queue.
  transport->Answer(200, R"({"accepted":true,"best":8,"rank":3})");
  runtime.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The screen is still open from the case before; showing it again asks for both parts anew.
    services->ShowLeaderboardUI(kBoard);
    ASSERT_EQ(transport->sent.size(), 2u);
    transport->Answer(c.status, R"({"error":"busy"})");
    transport->Answer(c.status, R"({"error":"busy"})");
    runtime.Step();
    EXPECT_EQ(services->screen().EntriesText(), c.shown);
  }
}

TEST_F(OnlineGameServicesTest, OfflineBeforeTheFirstSignInTheBoardShowsTheCrownsThePlayerHolds) {
  runtime.device().reachability = NetworkReachability::NotReachable;
  services->Authenticate(nullptr);
  runtime.Step();
  ASSERT_FALSE(services->IsAuthenticated());
  // The crown counter's control: the total goes to the queue, then the board shows.
  ASSERT_TRUE(services->KeepScore(3, kBoard));
  services->ShowLeaderboardUI(kBoard);
  runtime.Step();
  EXPECT_EQ(services->screen().EntriesText(),
            "Offline\nYour best: 3\nScores are sent when you are back online");
  // Neither a registration nor a request for the board was tried: without a network the offline
  // text needs no failed answer first.
  EXPECT_TRUE(transport->sent.empty());
}

TEST_F(OnlineGameServicesTest, ACorruptQueueFileIsKeptAsideAndTheGameGoesOn) {
  // Valid JSON with a text where the score should be a number; that is enough for the whole file
  // to count as corrupt. It is written before Make, which reads the queue without waiting for a
  // sign-in.
  std::ofstream(runtime.dataDir() + "/leaderboard-queue.json")
      << R"({"pending":{"crowns_total":"x"}})";
  Make();
  EXPECT_TRUE(runtime.log().Contains("leaderboard-queue.json is corrupt; moved to"));
  EXPECT_TRUE(services->pending().empty());
}

}  // namespace

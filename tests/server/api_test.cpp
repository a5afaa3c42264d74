// The leaderboard API against the real service and a real Redis: registration, reports, the top
// and a player's rank, and everything it must refuse.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>
#include <vector>

#include "ApiClient.h"
#include "ServiceStack.h"
#include "server/Tokens.h"

namespace {

// Each test gets a new client with a random address of its own, while the stack and its data are
// shared by all of them. Tests therefore clear their board or use players registered for the
// purpose. `stack` has to stay declared before `api`, which is built from its url.
class ApiTest : public ::testing::Test {
 protected:
  ApiTest() : stack(TestStack()), api(stack.url) {}
  StackAddress stack;
  ApiClient api;
};

TEST_F(ApiTest, RegistrationGivesAnIdASecretTokenAndAWordListNameAndStoresOnlyTheHash) {
  const Player a = api.Register(), b = api.Register();
  EXPECT_NE(a.id, b.id);
  EXPECT_NE(a.token, b.token);
  EXPECT_TRUE(lb::LooksLikeToken(a.token)) << a.token;
  EXPECT_TRUE(std::regex_match(a.name, std::regex("[A-Z][a-z]+ [A-Z][a-z]+ [1-9][0-9]{3}")))
      << a.name;

  lb::RedisConnection redis("127.0.0.1", stack.redisPort, 2);
  auto stored = redis.Command({"HGETALL", "lb:player:" + a.id});
  ASSERT_TRUE(stored) << redis.lastError();
  std::string tokenField;
  // HGETALL answers with fields and values in turn, so the items at 0, 2, 4 are field names and
  // the one after each is its value. Every value is compared, so the token may not hide under
  // another field.
  for (std::size_t i = 0; i + 1 < stored->items.size(); i += 2) {
    EXPECT_NE(stored->items[i + 1].text, a.token) << "the token itself is stored";
    if (stored->items[i].text == "token") tokenField = stored->items[i + 1].text;
  }
  EXPECT_EQ(tokenField, lb::Sha256Hex(a.token));
}

TEST_F(ApiTest, ReportsKeepTheBestAndTheTopAndTheRankFollowIt) {
  ClearBoard(stack.redisPort, "top_test");
  const Player low = api.Register(), mid = api.Register(), high = api.Register();
  EXPECT_EQ(api.Report(low, "top_test", 3).status, 200);
  EXPECT_EQ(api.Report(mid, "top_test", 10).status, 200);
  Answer first = api.Report(high, "top_test", 20);
  EXPECT_EQ(first.body["accepted"], true);
  EXPECT_EQ(first.body["rank"], 1);

  // A lower report is answered but changes nothing; a higher one moves the player up.
  Answer lower = api.Report(high, "top_test", 5);
  EXPECT_EQ(lower.status, 200);
  EXPECT_EQ(lower.body["accepted"], false);
  EXPECT_EQ(lower.body["best"], 20);
  // 15 lifts this player from 3 past the 10 of `mid`, so the order is now 20, 15, 10.
  Answer raised = api.Report(low, "top_test", 15);
  EXPECT_EQ(raised.body["best"], 15);
  EXPECT_EQ(raised.body["rank"], 2);

  Answer top = api.Get("/v1/boards/top_test/top?limit=2");
  ASSERT_EQ(top.status, 200) << top.body;
  // The count covers the whole board, while `limit` cuts only the entries.
  EXPECT_EQ(top.body["players"], 3);
  ASSERT_EQ(top.body["entries"].size(), 2u);
  EXPECT_EQ(top.body["entries"][0]["name"], high.name);
  EXPECT_EQ(top.body["entries"][0]["score"], 20);
  EXPECT_EQ(top.body["entries"][1]["player"], low.id);
  EXPECT_EQ(top.body["entries"][1]["rank"], 2);

  // 10 is the lowest of the three scores, so there is nobody below to fill the other side of
  // `around=1`.
  Answer around = api.Get("/v1/boards/top_test/players/" + mid.id + "?around=1");
  ASSERT_EQ(around.status, 200) << around.body;
  EXPECT_EQ(around.body["player"]["rank"], 3);
  EXPECT_EQ(around.body["player"]["score"], 10);
  EXPECT_EQ(around.body["player"]["name"], mid.name);
  ASSERT_EQ(around.body["entries"].size(), 2u);  // the one above and the player
  EXPECT_EQ(around.body["entries"][0]["player"], low.id);

  const Player unranked = api.Register();
  EXPECT_EQ(api.Get("/v1/boards/top_test/players/" + unranked.id).status, 404);
}

TEST_F(ApiTest, BadTokensAreRefusedAndChangeNothing) {
  ClearBoard(stack.redisPort, "input_test");
  const Player owner = api.Register(), other = api.Register();
  ASSERT_EQ(api.Report(owner, "input_test", 7).status, 200);
  // 9 would beat the stored 7, so a report let through by mistake would show in the score read at
  // the end.
  const std::string body = R"({"player":")" + owner.id + R"(","score":9})";
  const std::string path = "/v1/boards/input_test/scores";
  std::string flipped = owner.token;
  // The new character always differs from the old and is still a hex digit: 'a' becomes 'b',
  // anything else 'a'. The token keeps its form and is wrong in one place.
  flipped[0] = flipped[0] == 'a' ? 'b' : 'a';
  for (const std::string& token : {std::string(), std::string("not-a-token"), other.token, flipped,
                                   owner.token + "00", std::string(64, 'G')}) {
    EXPECT_EQ(api.Post(path, body, token).status, 401) << token;
  }
  Player ghost{"999999999999", owner.token, ""};
  EXPECT_EQ(api.Report(ghost, "input_test", 9).status, 401);
  EXPECT_EQ(api.Get("/v1/boards/input_test/players/" + owner.id).body["player"]["score"], 7);
}

TEST_F(ApiTest, MalformedBodiesPathsAndQueriesAreRefused) {
  const Player p = api.Register();
  const std::string path = "/v1/boards/input_test/scores";
  const std::string id = "\"" + p.id + "\"";
  struct Case {
    std::string body;
    int status;
  };
  // The cases go from bodies that are no report at all to reports with one thing wrong: a missing,
  // mistyped or extra field, or an id in another form. The score of 1100 digits makes the body too
  // large and gets 413, while the 900 open brackets, 910 bytes in all, still fit and must be
  // refused as bad JSON.
  const Case cases[] = {
      {"not json", 400},
      {"[]", 400},
      {"{}", 400},
      {R"({"player":)" + id + "}", 400},
      {R"({"player":1,"score":1})", 400},
      {R"({"player":)" + id + R"(,"score":"5"})", 400},
      {R"({"player":)" + id + R"(,"score":1.5})", 400},
      {R"({"player":)" + id + R"(,"score":true})", 400},
      {R"({"player":)" + id + R"(,"score":1,"extra":1})", 400},
      {R"({"player":"0)" + p.id + R"(","score":1})", 400},
      {R"({"player":"1e3","score":1})", 400},
      {R"({"player":)" + id + R"(,"score":)" + std::string(1100, '1') + "}", 413},
      {"{\"player\":" + std::string(900, '['), 400},
  };
  for (const auto& c : cases)
    EXPECT_EQ(api.Post(path, c.body, p.token).status, c.status) << c.body.substr(0, 80);

  EXPECT_EQ(api.Post("/v1/players", R"({"name":"Chosen Name"})").status, 400);
  EXPECT_EQ(api.Post("/v1/players", "nonsense").status, 400);
  EXPECT_EQ(api.Report(p, "no_such_board", 1).status, 404);
  EXPECT_EQ(api.Get("/v1/boards/no_such_board/top").status, 404);
  // 0 and 51 lie outside the allowed limits. `10x` begins with a number, so a parser that stops at
  // the first odd character would let it through.
  for (const char* query : {"?limit=0", "?limit=51", "?limit=x", "?limit=-1", "?limit=10x"})
    EXPECT_EQ(api.Get(std::string("/v1/boards/input_test/top") + query).status, 400) << query;
  EXPECT_EQ(api.Get("/v1/boards/input_test/players/abc").status, 400);
  EXPECT_EQ(api.Get("/v1/boards/input_test/players/" + p.id + "?around=6").status, 400);
}

TEST_F(ApiTest, ScoresOutsideTheBoardsRangeAreRefused) {
  const Player p = api.Register();
  const std::string path = "/v1/boards/input_test/scores";
  // 1001 is one above the top. The long numbers lie at or past the ends of 64 bits, where a
  // careless conversion could wrap into the range: 18446744073709551616 is 2^64 and would become
  // 0.
  for (const char* score : {"-1", "1001", "9223372036854775807", "9223372036854775808",
                            "18446744073709551616", "-9223372036854775809"}) {
    const std::string body = R"({"player":")" + p.id + R"(","score":)" + score + "}";
    const int status = api.Post(path, body, p.token).status;
    // Either refusal will do, as a number too big to read may be turned down as a bad body before
    // its range is looked at.
    EXPECT_TRUE(status == 422 || status == 400) << score << " answered " << status;
  }
  EXPECT_EQ(api.Report(p, "input_test", 1000).status, 200);  // the top of the range
}

TEST_F(ApiTest, RateLimitsPerTokenPerAddressAndForRegistrations) {
  const Player p = api.Register();
  int accepted = 0;
  Answer refused;
  // Ten tries more than the 300 expected, ending at the first refusal, since that gives `refused`
  // a status other than 0.
  for (int i = 0; i < 310 && refused.status == 0; ++i) {
    Answer a = api.Report(p, "limit_test", i % 1000);
    if (a.status == 200)
      ++accepted;
    else
      refused = a;
  }
  EXPECT_EQ(accepted, 300);
  EXPECT_EQ(refused.status, 429);
  // The window began with the first report and lasts 60 s.
  const int retryAfter = std::atoi(refused.retryAfter.c_str());
  EXPECT_GE(retryAfter, 1) << refused.retryAfter;
  EXPECT_LE(retryAfter, 60) << refused.retryAfter;

  // Another address still reads; this one runs out after its allowance.
  ApiClient reader(stack.url);
  int reads = 0;
  Answer limited;
  for (int i = 0; i < 1010 && limited.status == 0; ++i) {
    Answer a = reader.Get("/v1/boards/limit_test/top?limit=1");
    if (a.status == 200)
      ++reads;
    else
      limited = a;
  }
  EXPECT_EQ(reads, 1000);
  EXPECT_EQ(limited.status, 429);

  // `api` has already registered a player, so the count is taken with a new client. All 55
  // requests are sent: 50 pass and the other five must not.
  ApiClient registrar(stack.url);
  int registered = 0;
  for (int i = 0; i < 55; ++i)
    if (registrar.Post("/v1/players", "{}").status == 201) ++registered;
  EXPECT_EQ(registered, 50);
}

TEST_F(ApiTest, TheAllowanceCannotBeSavedUpAndWhatItDidNotTakeIsTakenLater) {
  // 0.5 s a point, at most 3 saved up, 5 once for what was won before the first report.
  const Player p = api.Register();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // 4 points of time, capped at 3
  Answer first = api.Report(p, "allowance_test", 20);
  ASSERT_EQ(first.status, 200) << first.body;
  // 3 saved up and 5 once make 8 of the 20 claimed, which leaves 12.
  EXPECT_EQ(first.body["best"], 8);
  EXPECT_EQ(first.body["taken"], 8);
  EXPECT_EQ(first.body["remaining"], 12);
  EXPECT_GT(first.body["retryAfter"].get<double>(), 0);
  EXPECT_LE(first.body["retryAfter"].get<double>(), 0.5);

  // Six points of time idle are still three.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  Answer second = api.Report(p, "allowance_test", 20);
  // 8 + 3 = 11; the 5 are not given again, and 9 of the 20 are left.
  EXPECT_EQ(second.body["best"], 11);
  EXPECT_EQ(second.body["taken"], 3);
  EXPECT_EQ(second.body["remaining"], 9);

  // Sent again when the answer says, the rest arrives, a point per half second.
  Answer last = second;
  // Nine points at 0.5 s each need about 4.5 s, so 40 rounds are ample and only stop a test that
  // makes no progress. The same total of 20 is sent each time, not what is left. A missing
  // `remaining` counts as 1 and keeps the loop going.
  for (int i = 0; i < 40 && last.body.value("remaining", 1) > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::duration<double>(last.body.value("retryAfter", 0.5)));
    last = api.Report(p, "allowance_test", 20);
    ASSERT_EQ(last.status, 200) << last.body;
    EXPECT_LE(last.body["taken"].get<int>(), 3) << last.body;
  }
  EXPECT_EQ(last.body["best"], 20);
  EXPECT_EQ(api.Get("/v1/boards/allowance_test/players/" + p.id).body["player"]["score"], 20);
}

TEST_F(ApiTest, OnlyJsonBodiesAreTakenSoCrossSiteFormsAndTextAreRefused) {
  // ApiClient sends its posts as application/json, so a plain client is needed to vary the type.
  // Binding it to the fixture's address keeps its requests off the stack's own 127.0.0.1.
  httplib::Client client(stack.url);
  client.set_socket_options([&](int socket) { BindToAddress(socket, api.address()); });
  for (const char* type : {"text/plain", "application/x-www-form-urlencoded",
                           "multipart/form-data; boundary=x", "", "application/jsonp"}) {
    auto answer = client.Post("/v1/players", "{}", type);
    ASSERT_TRUE(answer) << type;
    EXPECT_EQ(answer->status, 415) << type;
  }
  // Media types ignore case and may carry parameters, so this counts as JSON.
  auto json = client.Post("/v1/players", "{}", "Application/JSON; charset=utf-8");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->status, 201);
  const Player p = api.Register();
  // The token and body are good and only the type is wrong; the 404 below shows that the report
  // left no score.
  auto form = client.Post("/v1/boards/input_test/scores", {{"Authorization", "Bearer " + p.token}},
                          R"({"player":")" + p.id + R"(","score":9})", "text/plain");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 415);
  EXPECT_EQ(api.Get("/v1/boards/input_test/players/" + p.id).status, 404);
}

TEST_F(ApiTest, TwoHundredConcurrentReportsOfOnePlayerKeepTheBest) {
  ClearBoard(stack.redisPort, "concurrency_test");
  const Player p = api.Register();
  constexpr int kReports = 200;
  std::vector<std::thread> threads;
  std::atomic<int> answered{0}, accepted{0};
  for (int i = 0; i < kReports; ++i) {
    // 37 and 200 have no common factor, so each score from 1 to 200 comes up once, in mixed order:
    // 1, 38, 75 and so on. `score` is captured by value because `i` moves on, and each thread has
    // its own client and address.
    threads.emplace_back([&, score = (i * 37) % kReports + 1] {
      ApiClient client(stack.url);
      Answer a = client.Report(p, "concurrency_test", score);
      if (a.status == 200) ++answered;
      if (a.status == 200 && a.body["accepted"] == true) ++accepted;
      if (a.status != 200) ADD_FAILURE() << a.status << " " << a.body;
    });
  }
  // The threads use locals of this test by reference, so they must end before it does and before
  // the counts are read.
  for (auto& t : threads) t.join();
  EXPECT_EQ(answered.load(), kReports);
  // How many are accepted depends on the order of arrival; if 200 comes first, it is the only one.
  EXPECT_GE(accepted.load(), 1);
  Answer standing = api.Get("/v1/boards/concurrency_test/players/" + p.id);
  EXPECT_EQ(standing.body["player"]["score"], kReports);
  EXPECT_EQ(standing.body["players"], 1);
}

TEST_F(ApiTest, CorsHeadersOnlyForTheConfiguredWebOrigins) {
  httplib::Client client(stack.url);
  client.set_socket_options([&](int socket) { BindToAddress(socket, api.address()); });
  auto allowed = client.Get("/v1/boards/input_test/top", {{"Origin", "http://127.0.0.1:8080"}});
  ASSERT_TRUE(allowed);
  EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8080");
  // The web client reads Retry-After of a 429 only when it is exposed.
  EXPECT_EQ(allowed->get_header_value("Access-Control-Expose-Headers"), "Retry-After");
  // Refusals carry it too, once, or the browser hides the answer from the game.
  for (const char* path : {"/v1/boards/no_such_board/top", "/v1/nowhere"}) {
    auto refused = client.Get(path, {{"Origin", "http://127.0.0.1:8080"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
    EXPECT_EQ(refused->get_header_value_count("Access-Control-Allow-Origin"), 1u) << path;
  }
  auto foreign = client.Get("/v1/boards/input_test/top", {{"Origin", "http://evil.example"}});
  ASSERT_TRUE(foreign);
  EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin"));
  // Every answer varies with the origin, so no cache hands one origin's answer to another.
  auto plain = client.Get("/v1/boards/input_test/top");
  for (const auto* answer : {&allowed, &foreign, &plain}) {
    ASSERT_TRUE(*answer);
    // Vary may be sent as several header lines, so they are joined before the search.
    std::string vary;
    for (auto [at, end] = (*answer)->headers.equal_range("Vary"); at != end; ++at)
      vary += at->second + ",";
    EXPECT_NE(vary.find("Origin"), std::string::npos) << vary;
  }

  // A browser asks this way before it posts with an Authorization header, and posts only if that
  // header is allowed.
  auto preflight = client.Options(
      "/v1/boards/input_test/scores",
      {{"Origin", "http://127.0.0.1:8080"}, {"Access-Control-Request-Method", "POST"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
            std::string::npos);
  auto refused =
      client.Options("/v1/boards/input_test/scores", {{"Origin", "http://evil.example"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
}

}  // namespace

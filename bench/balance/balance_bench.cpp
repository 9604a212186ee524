// The balance bench: whole runs of the shipped chapters played headless by
// seeded policies, on fresh accounts and on accounts that grow by spending
// what their earlier runs brought. Prints, per account kind, policy and
// chapter, the share of runs won, the day reached and the rewards.
//
//   balance_bench [--seeds N | --seed-list 3,7,11] [--chapters C]
//                 [--policies first,power,random] [--accounts fresh,grown]
//                 [--runs R] [--jobs J] [--data-dir DIR] [--verbose] [--smoke]
//
// A fresh account plays each chapter on a new save whose earlier chapters
// count as won but which has bought nothing. A grown account is one save per
// seed that plays up to R runs, each on the chapter home offers, and spends
// its rewards on talents and equipment after each. Every (account, policy,
// seed) is a job of its own, run in a child process, J at a time.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "balance_game.h"

namespace {

using balance::Policy;
using balance::RunResult;

struct Options {
  std::vector<std::uint64_t> seeds;
  int chapters = 5;
  std::vector<Policy> policies{Policy::First, Policy::Power, Policy::Random};
  std::vector<bool> grownAccounts{false, true};
  int runs = 0;  // grown: runs per account; 0: four per chapter
  int jobs = 4;
  bool verbose = false;
  bool smoke = false;
  int probeType = -1;  // the skill probe: the catalogue skills of this SkillType
};

struct Job {
  bool grown;
  Policy policy;
  std::uint64_t seed;
  std::string probeSkill;  // the skill probe: the hero starts with it
};

// One line per run: the job, the run's place in it and what came of it.
struct Record {
  std::string probeSkill;
  bool grown = false;
  Policy policy = Policy::First;
  std::uint64_t seed = 0;
  int runIndex = 0;
  RunResult run;
};

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, sep);)
    if (!item.empty()) out.push_back(item);
  return out;
}

bool ParsePolicy(const std::string& name, Policy& out) {
  for (Policy p : {Policy::First, Policy::Power, Policy::Random})
    if (name == balance::PolicyName(p)) {
      out = p;
      return true;
    }
  return false;
}

int Usage(const char* message) {
  std::fprintf(
      stderr,
      "balance_bench: %s\nusage: balance_bench [--seeds N | --seed-list a,b,c] [--chapters C] "
      "[--policies first,power,random] [--accounts fresh,grown] [--runs R] [--jobs J] [--data-dir DIR] [--verbose] "
      "[--smoke]\n",
      message);
  return 2;
}

std::string Encode(const Record& r) {
  std::ostringstream out;
  out << "R " << (r.probeSkill.empty() ? "-" : r.probeSkill) << ' ' << r.grown << ' ' << static_cast<int>(r.policy)
      << ' ' << r.seed << ' ' << r.runIndex << ' ' << r.run.chapter << ' ' << r.run.won << ' ' << r.run.stuck << ' '
      << r.run.dayReached << ' ' << r.run.days << ' ' << r.run.powerAtStart;
  for (const auto& [id, amount] : r.run.rewards) out << ' ' << id << '=' << amount;
  out << '\n';
  return out.str();
}

bool Decode(const std::string& line, Record& r) {
  std::istringstream in(line);
  std::string tag;
  int grown = 0, policy = 0, won = 0, stuck = 0;
  if (!(in >> tag >> r.probeSkill >> grown >> policy >> r.seed >> r.runIndex >> r.run.chapter >> won >> stuck >>
        r.run.dayReached >> r.run.days >> r.run.powerAtStart) ||
      tag != "R")
    return false;
  if (r.probeSkill == "-") r.probeSkill.clear();
  r.grown = grown != 0;
  r.policy = static_cast<Policy>(policy);
  r.run.won = won != 0;
  r.run.stuck = stuck != 0;
  for (std::string pair; in >> pair;)
    if (auto eq = pair.rfind('='); eq != std::string::npos)
      r.run.rewards[pair.substr(0, eq)] = std::atoi(pair.c_str() + eq + 1);
  return true;
}

// Plays one job in this process and writes its records to out.
void RunJob(const Job& job, const Options& options, FILE* out) {
  auto emit = [&](int index, const RunResult& run) {
    Record r{job.probeSkill, job.grown, job.policy, job.seed, index, run};
    const std::string line = Encode(r);
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
  };
  if (!job.probeSkill.empty()) {
    balance::BalanceGame game(job.seed, job.policy);
    game.GiveAtStart(job.probeSkill);
    emit(1, game.PlayRun(0));
    return;
  }
  if (!job.grown) {
    for (int level = 0; level < options.chapters; ++level) {
      balance::BalanceGame game(job.seed * 1000 + static_cast<std::uint64_t>(level), job.policy);
      game.PassLevelsBefore(level);
      emit(1, game.PlayRun(level));
    }
    return;
  }
  balance::BalanceGame game(job.seed, job.policy);
  const int runs = options.runs > 0 ? options.runs : 4 * options.chapters;
  for (int i = 1; i <= runs; ++i) {
    const int level = game.OfferedLevel();
    if (level >= options.chapters) break;
    RunResult run = game.PlayRun(level);
    game.SpendRewards();
    emit(i, run);
    if (run.stuck) break;
  }
}

// Runs every job in child processes, at most jobs at a time.
std::vector<Record> RunAll(const std::vector<Job>& jobs, const Options& options) {
  std::vector<Record> records;
  struct Child {
    pid_t pid;
    int fd;
    std::string text;
  };
  std::vector<Child> running;
  std::size_t next = 0;
  auto collect = [&](Child& c) {
    char buffer[4096];
    for (ssize_t n; (n = read(c.fd, buffer, sizeof buffer)) > 0;) c.text.append(buffer, static_cast<std::size_t>(n));
  };
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < options.jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
      }
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        if (!options.verbose) {
          if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
        }
        FILE* out = fdopen(fds[1], "w");
        RunJob(jobs[next], options, out);
        std::fclose(out);
        _exit(0);
      }
      close(fds[1]);
      fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
      running.push_back({pid, fds[0], {}});
      ++next;
    }
    // Drain every pipe so that no child blocks on a full one, then reap.
    for (Child& c : running) collect(c);
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    auto it = std::find_if(running.begin(), running.end(), [done](const Child& c) { return c.pid == done; });
    if (it == running.end()) continue;
    collect(*it);
    close(it->fd);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::fprintf(stderr, "balance_bench: a job ended abnormally (status %d)\n", status);
    for (const std::string& line : Split(it->text, '\n')) {
      Record r;
      if (Decode(line, r)) records.push_back(std::move(r));
    }
    running.erase(it);
  }
  return records;
}

int Reward(const RunResult& run, const char* id) {
  auto it = run.rewards.find(id);
  return it == run.rewards.end() ? 0 : it->second;
}

int Chests(const RunResult& run) {
  int n = 0;
  for (const char* id : {"青铜宝箱", "白银宝箱", "黄金宝箱", "宠物宝箱", "钻石宝箱"}) n += Reward(run, id);
  return n;
}

void PrintTable(const std::vector<Record>& records, bool grown, Policy policy, int chapters) {
  std::printf("\n%s account, policy %s\n", grown ? "grown" : "fresh", balance::PolicyName(policy));
  std::printf("| chapter | runs | won | win %% | stuck | day reached (mean / of) | power at start | coins | diamonds | "
              "stones | drawings | chests |%s\n",
              grown ? " accounts won it | runs to first win |" : "");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|%s\n", grown ? "---|---|" : "");
  for (int chapter = 1; chapter <= chapters; ++chapter) {
    int runs = 0, won = 0, stuck = 0, days = 0;
    double day = 0, power = 0, coins = 0, diamonds = 0, stones = 0, drawings = 0, chests = 0;
    std::map<std::uint64_t, int> firstWin;
    for (const Record& r : records) {
      if (r.grown != grown || r.policy != policy || r.run.chapter != chapter) continue;
      ++runs;
      won += r.run.won;
      stuck += r.run.stuck;
      days = r.run.days;
      day += r.run.dayReached;
      power += r.run.powerAtStart;
      coins += Reward(r.run, "金币");
      diamonds += Reward(r.run, "钻石");
      stones += Reward(r.run, "装备强化石");
      drawings += Reward(r.run, "装备图纸");
      chests += Chests(r.run);
      if (r.run.won && !firstWin.count(r.seed)) firstWin[r.seed] = r.runIndex;
    }
    if (runs == 0) {
      std::printf("| %d | 0 | | | | | | | | | | |%s\n", chapter, grown ? " 0 | |" : "");
      continue;
    }
    const double n = runs;
    std::printf("| %d | %d | %d | %.0f%% | %d | %.1f / %d | %.0f | %.0f | %.1f | %.1f | %.1f | %.2f |", chapter, runs,
                won, 100.0 * won / n, stuck, day / n, days, power / n, coins / n, diamonds / n, stones / n,
                drawings / n, chests / n);
    if (grown) {
      double sum = 0;
      for (const auto& [seed, index] : firstWin) sum += index;
      if (firstWin.empty()) std::printf(" 0 | |");
      else std::printf(" %zu | %.1f |", firstWin.size(), sum / static_cast<double>(firstWin.size()));
    }
    std::printf("\n");
  }
}

// The skill probe: per starting skill, the runs won and the mean day reached.
void PrintProbe(const std::vector<Record>& records) {
  struct Sum {
    int runs = 0, won = 0;
    double day = 0;
  };
  std::map<std::string, Sum> by;
  for (const Record& r : records) {
    Sum& s = by[r.probeSkill];
    ++s.runs;
    s.won += r.run.won;
    s.day += r.run.dayReached;
  }
  std::vector<std::pair<std::string, Sum>> rows(by.begin(), by.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.day > b.second.day; });
  std::printf("| skill | runs | won | mean day |\n|---|---|---|---|\n");
  for (const auto& [id, s] : rows) std::printf("| %s | %d | %d | %.1f |\n", id.c_str(), s.runs, s.won, s.day / s.runs);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int seedCount = 100;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (arg == "--seeds") seedCount = std::atoi(value().c_str());
    else if (arg == "--seed-list")
      for (const std::string& s : Split(value(), ',')) options.seeds.push_back(std::strtoull(s.c_str(), nullptr, 10));
    else if (arg == "--chapters") options.chapters = std::atoi(value().c_str());
    else if (arg == "--runs") options.runs = std::atoi(value().c_str());
    else if (arg == "--jobs") options.jobs = std::max(1, std::atoi(value().c_str()));
    else if (arg == "--verbose") options.verbose = true;
    else if (arg == "--data-dir") balance::DataDir() = value();
    else if (arg == "--smoke") options.smoke = true;
    else if (arg == "--probe-skills") options.probeType = std::atoi(value().c_str());
    else if (arg == "--policies") {
      options.policies.clear();
      for (const std::string& name : Split(value(), ',')) {
        Policy p;
        if (!ParsePolicy(name, p)) return Usage(("unknown policy " + name).c_str());
        options.policies.push_back(p);
      }
    } else if (arg == "--accounts") {
      options.grownAccounts.clear();
      for (const std::string& name : Split(value(), ',')) {
        if (name != "fresh" && name != "grown") return Usage(("unknown account kind " + name).c_str());
        options.grownAccounts.push_back(name == "grown");
      }
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (options.smoke) {
    // One fresh run of the first chapter: the bench itself works.
    options.seeds = {1};
    options.chapters = 1;
    options.policies = {Policy::Power};
    options.grownAccounts = {false};
    options.jobs = 1;
  }
  if (options.seeds.empty())
    for (int s = 1; s <= seedCount; ++s) options.seeds.push_back(static_cast<std::uint64_t>(s));
  if (options.chapters < 1 || options.seeds.empty()) return Usage("nothing to play");

  std::vector<Job> jobs;
  if (options.probeType >= 0) {
    // Every skill of the kind given to a fresh hero of the first chapter, the first card taken after it.
    for (const std::string& id : balance::SkillsOfType(options.probeType))
      for (std::uint64_t seed : options.seeds) jobs.push_back({false, Policy::First, seed, id});
  } else {
    for (bool grown : options.grownAccounts)
      for (Policy p : options.policies)
        for (std::uint64_t seed : options.seeds) jobs.push_back({grown, p, seed, {}});
  }

  const auto start = std::chrono::steady_clock::now();
  const std::vector<Record> records = RunAll(jobs, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("balance bench: %zu seeds (%llu..%llu), chapters 1-%d, %zu runs in %.0f s on %d processes\n",
              options.seeds.size(), static_cast<unsigned long long>(options.seeds.front()),
              static_cast<unsigned long long>(options.seeds.back()), options.chapters, records.size(), seconds,
              options.jobs);
  if (options.probeType >= 0) {
    PrintProbe(records);
    return 0;
  }
  for (bool grown : options.grownAccounts)
    for (Policy p : options.policies) PrintTable(records, grown, p, options.chapters);

  if (options.smoke) {
    const bool ended = records.size() == 1 && !records.front().run.stuck && records.front().run.dayReached > 0;
    if (!ended) std::fprintf(stderr, "balance_bench: the smoke run did not reach its settlement\n");
    return ended ? 0 : 1;
  }
  int stuck = 0;
  for (const Record& r : records)
    if (r.run.stuck) {
      ++stuck;
      std::printf("stuck: %s account, policy %s, seed %llu, run %d, chapter %d, day %d\n", r.grown ? "grown" : "fresh",
                  balance::PolicyName(r.policy), static_cast<unsigned long long>(r.seed), r.runIndex, r.run.chapter,
                  r.run.dayReached);
    }
  return stuck == 0 ? 0 : 1;
}

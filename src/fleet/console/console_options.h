// The command line of orvanta-fleet.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fleet::console {

enum class Action { kList, kSend, kWatch };

struct Options {
  Action action = Action::kList;
  std::string target;   // send: a kiosk id, "group:NAME" or "all" (--udp: an address or "all")
  std::string command;  // send: the command text
  bool udp = false;
  std::string broker = "mqtt://localhost:1883";
  std::string caFile, user, passwordFile;
  std::vector<std::string> udpTargets;  // --to ADDRESS[:PORT], default the broadcast address
  int udpPort = 9004;
  double timeoutSeconds = 5.0;   // send: how long to wait for answers
  double settleSeconds = 1.0;    // list: how long to gather statuses
  double watchSeconds = 0;       // watch: stop after this long (0: until interrupted)
};

// Reads argv. nullopt with `error` set for a command line that cannot be understood.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char kUsage[];

// Carries out the action on a session of either channel (the broker's or UDP's), once it is
// open: List, Send or Watch, each returning the process's exit code.
template <typename Session>
int RunAction(Session& session, Action action) {
  switch (action) {
    case Action::kList:
      return session.List();
    case Action::kSend:
      return session.Send();
    case Action::kWatch:
      return session.Watch();
  }
  return 2;  // not an action: a bad command line
}

}  // namespace fleet::console

/*
 * Turns the argument strings into one Options value, or into nullopt and a sentence for the user.
 * ParseOptions walks the arguments once: options may stand anywhere and fill their fields at once,
 * while other arguments are collected as words that decide the action after the walk. Whether an
 * option suits the action is not checked, so `--for 5 list` is accepted and the 5 has no effect.
 */
#include "console_options.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace fleet::console {

// Visible to other files only because the header declares it extern first; a const at namespace
// scope is otherwise local to its file. The defaults named in the text repeat those of Options and
// must change with them.
const char kUsage[] =
    "usage: orvanta-fleet [options] list\n"
    "       orvanta-fleet [options] send <kiosk-id|group:NAME|all> <command>\n"
    "       orvanta-fleet [options] watch\n"
    "options:\n"
    "  --broker URL          mqtt://host:port or mqtts://host:port (default mqtt://localhost:1883)\n"
    "  --ca FILE             the CA that signed the broker's certificate (mqtts)\n"
    "  --user NAME           broker login\n"
    "  --password-file FILE  the login's password, first line of the file\n"
    "  --timeout SECONDS     send: how long to wait for answers (default 5)\n"
    "  --settle SECONDS      list: how long to gather statuses (default 1)\n"
    "  --for SECONDS         watch: stop after this long (default: until interrupted)\n"
    "  --udp                 no broker: ask kiosks on the LAN by datagram (port 9004)\n"
    "  --to ADDRESS[:PORT]   --udp: ask this address (repeatable; default the broadcast address)\n"
    "  --port PORT           --udp: the kiosks' control port (default 9004)\n";

namespace {

// The end pointer shows how much was read: "1.5" passes, while "" (nothing read) and "2s" (text
// left over) do not. Both limits, 0 and 86400 (one day), are accepted.
std::optional<double> Seconds(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > 86400) return std::nullopt;
  return value;
}

// from_chars reports a number too large for int as an error and stops at the first non-digit, so
// "80x" fails because `end` is not the end of the text.
std::optional<int> Port(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options options;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves the loop's own `i` onto the value, so the walk does not see it again. The value is
    // taken as it is: `--user --udp` makes "--udp" the user name.
    const auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = arg + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--udp") {
      options.udp = true;
    } else if (arg == "--broker") {
      if (!value(&options.broker)) return std::nullopt;
    } else if (arg == "--ca") {
      if (!value(&options.caFile)) return std::nullopt;
    } else if (arg == "--user") {
      if (!value(&options.user)) return std::nullopt;
    } else if (arg == "--password-file") {
      if (!value(&options.passwordFile)) return std::nullopt;
    } else if (arg == "--to") {
      if (!value(&text)) return std::nullopt;
      // Adds to a list, while other options given twice keep the last value. The address is only
      // parsed when the UDP session opens.
      options.udpTargets.push_back(text);
    } else if (arg == "--port") {
      if (!value(&text)) return std::nullopt;
      const std::optional<int> port = Port(text);
      if (!port) {
        *error = "--port " + text + " is not a port";
        return std::nullopt;
      }
      options.udpPort = *port;
    } else if (arg == "--timeout" || arg == "--settle" || arg == "--for") {
      if (!value(&text)) return std::nullopt;
      const std::optional<double> seconds = Seconds(text);
      if (!seconds) {
        *error = arg + " " + text + " is not a number of seconds";
        return std::nullopt;
      }
      (arg == "--timeout" ? options.timeoutSeconds
                          : arg == "--settle" ? options.settleSeconds : options.watchSeconds) =
          *seconds;
    } else if (arg.starts_with("--")) {
      *error = "unknown option " + arg;
      return std::nullopt;
    } else {
      // An argument with a single dash, such as "-h", also lands here and is then refused as an
      // action.
      words.push_back(arg);
    }
  }
  if (words.empty()) {
    *error = "no action given";
    return std::nullopt;
  }
  // The word counts must match exactly. A command with a blank in it has to be quoted: `send all
  // volume 50` is four words and ends in "cannot understand \"send\" with 3 argument(s)".
  if (words[0] == "list" && words.size() == 1) {
    options.action = Action::kList;
  } else if (words[0] == "watch" && words.size() == 1) {
    options.action = Action::kWatch;
  } else if (words[0] == "send" && words.size() == 3) {
    options.action = Action::kSend;
    options.target = words[1];
    options.command = words[2];
  } else {
    *error = "cannot understand \"" + words[0] + "\" with " + std::to_string(words.size() - 1) +
             " argument(s)";
    return std::nullopt;
  }
  return options;
}

}  // namespace fleet::console

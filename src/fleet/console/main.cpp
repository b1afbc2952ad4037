// orvanta-fleet: the console that runs a fleet of kiosks, on their broker or, with --udp, on
// one LAN by datagram.
#include <string>
#include <vector>

#include "broker_console.h"
#include "console_options.h"
#include "console_output.h"
#include "udp_console.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<fleet::console::Options> options = fleet::console::ParseOptions(args, &error);
  if (!options) {
    fleet::console::PrintError(error);
    fleet::console::Print(fleet::console::kUsage);
    return fleet::console::kExitUsage;
  }
  return options->udp ? fleet::console::RunOverUdp(*options)
                      : fleet::console::RunOnBroker(*options);
}

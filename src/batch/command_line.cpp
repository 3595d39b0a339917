// The command line of a batch command, read with CLI11 the same way for every command.
#include "batch/command_line.h"

#include <charconv>

#include "batch/exit_codes.h"

namespace batch {

namespace {

// CLI11 runs this on the text as given, before it becomes a number, so "0", "-3", "two" and
// "1.5" are all said in words instead of as a range of doubles.
std::string JobsProblem(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc() && stop == end && value >= 1) return "";
  return "wants a whole number of worksheets, at least 1, not \"" + text + "\"";
}

// The option among args that stands without the value it takes (at the end, or before
// another option), or nullptr.
const CLI::Option* OptionMissingItsValue(const CLI::App& app,
                                         const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-' || arg.find('=') != std::string::npos) continue;
    const CLI::Option* option = app.get_option_no_throw(arg);
    if (option == nullptr || option->get_items_expected_min() == 0) continue;
    bool valueFollows = i + 1 < args.size() && (args[i + 1].empty() || args[i + 1][0] != '-');
    if (!valueFollows) return option;
  }
  return nullptr;
}

// What was wrong with the command line, from the kind of CLI11's error.
std::string UsageProblem(const CLI::App& app, const std::vector<std::string>& args,
                         const CLI::ParseError& error) {
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    if (const CLI::Option* option = OptionMissingItsValue(app, args)) {
      return option->get_name() + " needs a value (" + option->get_type_name() + ")";
    }
  }
  return error.what();
}

// Names the first option CLI11 did not know; the rest would only repeat the mistake.
std::string UnknownOptionProblem(const std::vector<std::string>& extras) {
  const std::string& first = extras.front();
  if (!first.empty() && first[0] == '-') return "unknown option " + first;
  return "unexpected argument " + first;
}

}  // namespace

void AddJobsOption(CLI::App& app, int& jobs) {
  app.add_option("-j,--jobs", jobs,
                 "worksheets converted at the same time (default: the number of cores)")
      ->type_name("N")
      ->check(
          CLI::Validator([](std::string& text) { return JobsProblem(text); }, "", "whole number"));
}

int ParseCommandLine(CLI::App& app, const std::vector<std::string>& args, const CommandVoice& voice,
                     std::ostream& out, std::ostream& err) {
  app.set_version_flag("--version", voice.Version);
  app.footer(voice.ExitCodes + "\n");
  // Extras are kept so that an unknown option is named, before a required one it may have
  // kept from its place ("wks2pic --bogus" names --bogus, not the missing worksheet).
  app.allow_extras(true);
  std::string problem;
  // CLI11 takes a vector of arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return ExitAllWritten;
  } catch (const CLI::CallForVersion&) {
    out << voice.Version << '\n';
    return ExitAllWritten;
  } catch (const CLI::ParseError& e) {
    problem = UsageProblem(app, args, e);
  }
  if (!app.remaining().empty()) problem = UnknownOptionProblem(app.remaining());
  if (problem.empty()) return -1;
  err << app.get_name() << ": " << problem << "\nRun " << app.get_name()
      << " --help for the options.\n";
  return ExitUsage;
}

}  // namespace batch

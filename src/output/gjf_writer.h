#pragma once

#include <optional>
#include <string>
#include <vector>

#include "parse/frames.h"
#include "parse/job_input.h"

namespace kestrova {

// What the person changes of the first job's input: a route, a title, a checkpoint file.
struct RestartChoices {
  std::optional<std::string> route, title, chk;
};

// A Gaussian input that runs a log's first job again from one of its frames:
//
//   %chk=water.chk                     the first job's Link 0 lines, in order (a chosen %chk
//   %mem=1GB                           replaces its %chk line, or comes first)
//   #p opt b3lyp/6-31g(d)              its route, on lines of at most 80 characters
//
//   water opt                          its title
//
//   0 1                                its charge and multiplicity
//   O       0.000000      0.000000      0.119630
//   ...                                the frame's atoms
//
//   B 1 2 S 100 0.0100                 its ModRedundant section, when the log echoes one
//
// Lines end in LF. An input is written only when it runs the calculation the log ran: `refusals`
// names each thing the job needs that the log does not reproduce (and the text is then empty);
// `notices` says what was changed on the way (a Geom=Connectivity dropped: Gaussian then finds the
// bonds itself).
struct RestartInput {
  std::string text;
  std::vector<std::string> refusals;
  std::vector<std::string> notices;
};

// Throws ConversionError for an atomic number without an element symbol.
RestartInput restartInput(const std::string& logPath, const JobInput& job, const Frame& frame,
                          const RestartChoices& choices);

// The one message for refusals: "No input is written from SOURCE: it would not run the
// calculation the log ran, which needs A; B." SOURCE names the geometry, such as "frame 3 of
// LOG".
std::string refusalMessage(const std::string& source, const std::vector<std::string>& refusals);
std::string frameOfLog(const Frame& frame, const std::string& logPath);

}  // namespace kestrova

/*
 * Reads the whole scan first, because each row's relative energy needs the lowest energy of all
 * points, then writes one row per point. RowWriter knows only rows, so the coordinates'
 * definitions are written around it: as lines before a table, or as an outer JSON object that is
 * opened before the rows and closed after them. CSV and TSV output carries the rows alone.
 */
#include "cli/scan_profile_command.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "parse/numbers.h"
#include "parse/scan_profile.h"

namespace kestrova::cli {

int scanProfile(const Invocation& inv) {
  const auto format = formatOption(inv, "scan-profile");
  if (!format || !onlyOptions(inv, {"format"}, "scan-profile")) return kUsage;
  const ScanProfile profile = readScanProfile(inv.input);
  if (profile.coordinates.empty()) {
    printMessage("There is no scan in " + inv.input +
                 ": no coordinate marked \"Scan\" in its parameters and no \"Summary of the "
                 "potential surface scan:\".");
    return kNothingFound;
  }
  if (profile.points.empty()) {
    printMessage("The scan in " + inv.input + " has no complete point yet.");
    return kNothingFound;
  }
  for (const std::string& d : profile.disagreements) printMessage(d);

  // Stays empty when no energy parses as a number, and the relative column is then missing in each
  // row. The first number is compared with itself, so no starting value is needed.
  std::optional<double> lowest;
  for (const ProfilePoint& p : profile.points)
    if (const auto e = parseDouble(p.energy)) lowest = std::min(lowest.value_or(*e), *e);

  // RowWriter pairs cells with columns by position: this order must match the order in which the
  // loop below fills the cells, with one value per coordinate in each point.
  std::vector<Column> columns = {{"point", 5, true}};
  for (const ScanCoordinate& c : profile.coordinates) columns.push_back({c.name, 10, true});
  columns.push_back({"scf_energy_hartree", 16, true});
  columns.push_back({"relative_kcal_mol", 12, true});
  columns.push_back({"status", 9, false});

  const std::unique_ptr<Output> out = openOutput(inv);
  // The coordinates' definitions and units: above a table, beside the rows of JSON.
  if (*format == RowFormat::Table) {
    std::string head;
    for (const ScanCoordinate& c : profile.coordinates) {
      head += c.name + ": " + (c.definition.empty() ? "Z-matrix variable" : c.definition);
      if (!c.unit.empty()) head += ", " + c.unit;
      head += "\n";
    }
    out->write(head + "\n");
  } else if (*format == RowFormat::Json) {
    nlohmann::ordered_json coordinates = nlohmann::ordered_json::array();
    for (const ScanCoordinate& c : profile.coordinates) {
      nlohmann::ordered_json o;
      o["name"] = c.name;
      // An empty definition or unit becomes null, as a missing cell does in the rows.
      o["definition"] = c.definition.empty() ? nullptr : nlohmann::ordered_json(c.definition);
      o["unit"] = c.unit.empty() ? nullptr : nlohmann::ordered_json(c.unit);
      coordinates.push_back(std::move(o));
    }
    // The object is left open here: the array that the writer produces becomes the value of
    // "points".
    out->write("{\"coordinates\": " +
               coordinates.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
               ",\n\"points\": ");
  }
  RowWriter writer(*format, columns, *out);
  Cells cells;
  for (const ProfilePoint& p : profile.points) {
    const std::string point = formatInt(p.point);
    const auto e = parseDouble(p.energy);
    // For a lowest energy of -1.7 and a point at -1.5 hartree the change is 0.2 hartree, about
    // 125.5 kcal/mol. The string must outlive the call of row(), since the cells only view it.
    const std::string relative = e && lowest ? formatEnergyChangeKcal(*lowest, *e) : std::string();
    cells.clear();
    cells.emplace_back(point);
    for (const std::string& v : p.values) cells.push_back(cell(v));
    cells.push_back(cell(p.energy));
    cells.push_back(cell(relative));
    cells.emplace_back(scanPointStatusName(p.status));
    writer.row(cells);
  }
  writer.finish();
  // Must follow finish(), which writes the bracket that ends the array, or "[]" for no rows.
  if (*format == RowFormat::Json) out->write("}\n");
  out->commit();
  return kProduced;
}

}  // namespace kestrova::cli

/*
 * Turns the rows of finished autoplay runs into three CSV files and an HTML page with inline SVG
 * charts. parseRunLine reads one JSON line into a row; writeReport groups such rows by difficulty
 * and spawn mode, summarizes each group and passes the summaries, or the grouped rows where raw
 * values are needed, to one builder per file or page section. The builders only return strings,
 * and the disk is written in a single loop at the end. Names, summaries and chart series are
 * parallel vectors in the order of the settings map, so an index means the same setting in each of
 * them. usableReportFolder is a separate check of the target folder that writeReport does not make
 * itself.
 */
#include "app/balance/balance_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "data/difficulties.h"
#include "data/spawn_modes.h"
#include "platform/file_io.h"

namespace pv::balance {

namespace {

// Charts pick a colour by series index modulo 10, so an eleventh series looks like the first. The
// literal 10 at those places has to follow this array's length.
const char* kColours[] = {"#2f7ed8", "#e4572e", "#29a35a", "#9b59b6", "#f0a202",
                          "#17becf", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22"};

// Fixed notation with a set number of decimals; output too long for the buffer is cut off, not
// overrun. snprintf follows the C locale, and both the CSV columns and the SVG coordinates need
// that locale's decimal sign to be a point.
std::string num(double v, int decimals = 1) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Each source character is looked at once, so the ampersands added here are not escaped again:
// a<b&c becomes a&lt;b&amp;c. The apostrophe passes through unchanged, so the result fits element
// text but not the single-quoted attributes the SVG code writes.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Either half falls back to "?" for a number outside its list, so an unknown setting still gets a
// label.
std::string settingName(int difficulty, int spawnMode) {
  return std::string(difficultyName(difficulty)) + ", " + spawnModeName(spawnMode);
}

// The short name of a milestone on an axis and in the CSV.
std::string milestoneLabel(int i) {
  // Milestones 0 to 6 are the unlock steps, 7 is canBuyAll and whatever follows is earnedShop. The
  // same numbering is used in reaches, milestoneName and the header of summary.csv, so they have
  // to change together.
  return i < 7    ? "step " + std::to_string(i + 1)
         : i == 7 ? std::string("all shop")
                  : std::string("earned shop");
}

// An axis label: whole numbers as such, else as many decimals as it takes (2.5, 0.25).
std::string tick(double v) {
  // Takes the first of 0, 1 or 2 decimals at which the scaled value is whole. For 2.5 the first
  // try fails, then 25 is whole, giving "2.5"; 0.125 fails all three and is printed with three
  // decimals. The 1e-6 tolerance absorbs binary rounding in products such as hi * t / 5.
  for (int decimals = 0; decimals < 3; ++decimals) {
    double scale = std::pow(10.0, decimals);
    if (std::fabs(v * scale - std::round(v * scale)) < 1e-6) return num(v, decimals);
  }
  return num(v, 3);
}

// A tidy upper end for an axis.
double niceCeiling(double v) {
  // Written as a negated test so that NaN lands here along with zero and negative values. The
  // charts divide by the result, so it must not be zero.
  if (!(v > 0)) return 1;
  // p is the power of ten at or below v. For 37 it is 10, the candidates 10, 20 and 25 are too
  // small, and the axis ends at 50.
  double p = std::pow(10.0, std::floor(std::log10(v)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * p >= v) return m * p;
  // In exact arithmetic v is below 10 * p, so the loop has already returned; this covers rounding
  // in log10 or pow that leaves p a shade too small.
  return 10 * p;
}

// One row of the histogram chart: a label and the raw values, unsorted. An empty list is allowed
// and still takes up its row.
struct Series {
  std::string name;
  std::vector<double> values;
};

// One histogram per series, stacked, on a shared axis.
std::string histograms(const std::vector<Series>& series, const std::string& xLabel, int bins = 24) {
  // The maximum is taken over all the series so that the rows share one x axis and can be
  // compared. With no values it stays 0, which niceCeiling turns into an axis from 0 to 1.
  double hi = 0;
  for (auto& s : series)
    for (double v : s.values) hi = std::max(hi, v);
  hi = niceCeiling(hi);
  const int left = 170, width = 560, rowH = 70, top = 10;
  int height = top + rowH * static_cast<int>(series.size()) + 40;
  std::ostringstream o;
  o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << left + width + 20 << "' height='" << height
    << "' font-family='sans-serif' font-size='12'>";
  for (size_t i = 0; i < series.size(); ++i) {
    const Series& s = series[i];
    std::vector<int> counts(static_cast<size_t>(bins), 0);
    for (double v : s.values) {
      // With hi = 50 and 24 bins, 37 gives 17.76 and lands in bin 17. A value equal to hi gives
      // 24, one past the end, so the clamp moves it into the last bin; a negative value is counted
      // in bin 0.
      int b = static_cast<int>(v / hi * bins);
      counts[static_cast<size_t>(std::clamp(b, 0, bins - 1))]++;
    }
    // Bars are scaled to the fullest bin of their own row, so heights show the shape of one series
    // and say nothing between rows. The floor of 1 avoids dividing by zero when a series is empty.
    int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    // The row's baseline; SVG's y grows downwards, so bars start at y0 - h. The first row has its
    // baseline at 10 + 70 - 8 = 72, and its tallest bar, 56 high, reaches up to 16.
    int y0 = top + rowH * static_cast<int>(i + 1) - 8;
    o << "<text x='" << left - 8 << "' y='" << y0 - 20 << "' text-anchor='end'>" << escape(s.name)
      << "</text>";
    o << "<text x='" << left - 8 << "' y='" << y0 - 6 << "' text-anchor='end' fill='#666'>median "
      << num(median(s.values)) << "</text>";
    // Kept as a double, since 560 / 24 is about 23.33 and whole-number bins would drift away from
    // the axis labels. Each bar is drawn one unit narrower to leave a gap.
    double bw = static_cast<double>(width) / bins;
    for (int b = 0; b < bins; ++b) {
      double h = (rowH - 14) * counts[static_cast<size_t>(b)] / static_cast<double>(most);
      o << "<rect x='" << num(left + b * bw, 2) << "' y='" << num(y0 - h, 2) << "' width='" << num(bw - 1, 2)
        << "' height='" << num(h, 2) << "' fill='" << kColours[i % 10] << "'><title>"
        << counts[static_cast<size_t>(b)] << " runs</title></rect>";
    }
    o << "<line x1='" << left << "' y1='" << y0 << "' x2='" << left + width << "' y2='" << y0
      << "' stroke='#999'/>";
  }
  int axisY = top + rowH * static_cast<int>(series.size()) + 8;
  // Five labels at the quarters of the axis; an upper end of 50 reads 0, 12.5, 25, 37.5 and 50,
  // which is why tick allows decimals.
  for (int t = 0; t <= 4; ++t) {
    double x = left + width * t / 4.0;
    o << "<text x='" << num(x, 1) << "' y='" << axisY << "' text-anchor='middle'>" << tick(hi * t / 4)
      << "</text>";
  }
  o << "<text x='" << left + width / 2 << "' y='" << axisY + 18 << "' text-anchor='middle'>" << escape(xLabel)
    << "</text></svg>";
  return o.str();
}

// Grouped horizontal bars: one group per category, one bar per series.
std::string groupedBars(const std::vector<std::string>& categories, const std::vector<std::string>& names,
                        const std::vector<std::vector<double>>& values, const std::string& xLabel) {
  // values is indexed by series first and category second, the other way round from the drawing
  // loops. Each row needs an entry for each category, because values[s][c] is read without a
  // bounds check.
  double hi = 0;
  for (auto& row : values)
    for (double v : row) hi = std::max(hi, v);
  hi = niceCeiling(hi);
  const int left = 150, width = 520, barH = 9, top = 10;
  int groupH = barH * static_cast<int>(names.size()) + 10;
  // The fixed 40 holds the axis labels and title; the legend below them adds 18 per series, the
  // same spacing its loop uses. A change to one of the two has to be made in the other.
  int height = top + groupH * static_cast<int>(categories.size()) + 40 + 18 * static_cast<int>(names.size());
  std::ostringstream o;
  o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << left + width + 60 << "' height='" << height
    << "' font-family='sans-serif' font-size='12'>";
  for (size_t c = 0; c < categories.size(); ++c) {
    int y = top + groupH * static_cast<int>(c);
    o << "<text x='" << left - 8 << "' y='" << y + groupH / 2 + 3 << "' text-anchor='end'>"
      << escape(categories[c]) << "</text>";
    for (size_t s = 0; s < names.size(); ++s) {
      double v = values[s][c];
      // hi comes from niceCeiling and is above zero, so the division holds even when no lives were
      // lost; such bars simply have no width.
      double w = width * v / hi;
      o << "<rect x='" << left << "' y='" << y + barH * static_cast<int>(s) << "' width='" << num(w, 2)
        << "' height='" << barH - 1 << "' fill='" << kColours[s % 10] << "'><title>" << escape(names[s])
        << ": " << num(v, 2) << "</title></rect>";
    }
  }
  int axisY = top + groupH * static_cast<int>(categories.size()) + 10;
  for (int t = 0; t <= 4; ++t)
    o << "<text x='" << num(left + width * t / 4.0, 1) << "' y='" << axisY << "' text-anchor='middle'>"
      << tick(hi * t / 4) << "</text>";
  o << "<text x='" << left + width / 2 << "' y='" << axisY + 16 << "' text-anchor='middle'>" << escape(xLabel)
    << "</text>";
  for (size_t s = 0; s < names.size(); ++s) {
    int y = axisY + 34 + 18 * static_cast<int>(s);
    o << "<rect x='" << left << "' y='" << y - 10 << "' width='12' height='12' fill='" << kColours[s % 10]
      << "'/><text x='" << left + 18 << "' y='" << y << "'>" << escape(names[s]) << "</text>";
  }
  o << "</svg>";
  return o.str();
}

// Lines over the milestones; a missing value breaks the line.
std::string milestoneLines(const std::vector<std::string>& names,
                           const std::vector<std::vector<double>>& values, const std::string& yLabel) {
  // A negative value stands for "no value" and is kept out of the scale. Each row must hold
  // kMilestones entries, since the loop below indexes them all.
  double hi = 0;
  for (auto& row : values)
    for (double v : row)
      if (v >= 0) hi = std::max(hi, v);
  hi = niceCeiling(hi);
  const int left = 70, width = 600, height = 280, top = 20;
  std::ostringstream o;
  o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << left + width + 200 << "' height='"
    << top + height + 50 << "' font-family='sans-serif' font-size='12'>";
  // Spreads the milestones evenly with the first and last on the plot's edges: nine of them would
  // sit 75 units apart, from 70 to 670. Dividing by a double keeps the positions from being
  // truncated.
  auto x = [&](int i) { return left + width * i / static_cast<double>(kMilestones - 1); };
  // Flips the axis for SVG: 0 maps to the bottom edge at 300, hi to the top edge at 20.
  auto y = [&](double v) { return top + height - height * v / hi; };
  for (int t = 0; t <= 5; ++t) {
    double yy = y(hi * t / 5);
    o << "<line x1='" << left << "' y1='" << num(yy, 1) << "' x2='" << left + width << "' y2='" << num(yy, 1)
      << "' stroke='#ddd'/><text x='" << left - 6 << "' y='" << num(yy + 4, 1) << "' text-anchor='end'>"
      << tick(hi * t / 5) << "</text>";
  }
  for (int i = 0; i < kMilestones; ++i)
    o << "<text x='" << num(x(i), 1) << "' y='" << top + height + 18 << "' text-anchor='middle'>"
      << milestoneLabel(i) << "</text>";
  // The rotation is centred on the text's own anchor point, so the label turns in place; the two
  // pairs of coordinates must stay equal.
  o << "<text x='14' y='" << top + height / 2 << "' transform='rotate(-90 14 " << top + height / 2
    << ")' text-anchor='middle'>" << escape(yLabel) << "</text>";
  for (size_t s = 0; s < names.size(); ++s) {
    std::string path;
    // Tells whether the previous milestone had a value. The values 3, -1, 5, 6 give a move to the
    // first point, a move to the third and a line to the fourth, so the gap is not bridged. A
    // point with no neighbour has no line and shows only through its circle.
    bool pen = false;
    for (int i = 0; i < kMilestones; ++i) {
      double v = values[s][static_cast<size_t>(i)];
      if (v < 0) {
        pen = false;
        continue;
      }
      path += (pen ? " L" : " M") + num(x(i), 1) + " " + num(y(v), 1);
      pen = true;
      o << "<circle cx='" << num(x(i), 1) << "' cy='" << num(y(v), 1) << "' r='3' fill='" << kColours[s % 10]
        << "'><title>" << escape(names[s]) << ": " << num(v, 1) << "</title></circle>";
    }
    // When nobody reached anything the path data is empty, which SVG draws as nothing, while the
    // legend entry below still appears.
    o << "<path d='" << path << "' fill='none' stroke='" << kColours[s % 10] << "' stroke-width='2'/>";
    int ly = top + 10 + 18 * static_cast<int>(s);
    o << "<rect x='" << left + width + 20 << "' y='" << ly - 10 << "' width='12' height='12' fill='"
      << kColours[s % 10] << "'/><text x='" << left + width + 38 << "' y='" << ly << "'>" << escape(names[s])
      << "</text>";
  }
  o << "</svg>";
  return o.str();
}

// Stacked bars of shares (0..1) per series.
std::string shareBars(const std::vector<std::string>& names,
                      const std::vector<std::array<double, 4>>& shares) {
  // The order has to match the index of continueShare, where summarize puts runs with 0, 1, 2 and
  // 3 or more continues.
  const char* parts[] = {"no continue", "1", "2", "3 or more"};
  const char* colours[] = {"#cfd8dc", "#64b5f6", "#1e88e5", "#0d47a1"};
  const int left = 170, width = 520, barH = 22, top = 10;
  int height = top + (barH + 8) * static_cast<int>(names.size()) + 40;
  std::ostringstream o;
  o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << left + width + 20 << "' height='" << height
    << "' font-family='sans-serif' font-size='12'>";
  for (size_t s = 0; s < names.size(); ++s) {
    int y = top + (barH + 8) * static_cast<int>(s);
    o << "<text x='" << left - 8 << "' y='" << y + 15 << "' text-anchor='end'>" << escape(names[s])
      << "</text>";
    // The left edge of the next part, carried as an unrounded double so that rounding for print
    // does not add up. Shares of 0.5, 0.25, 0.25 and 0 give widths of 260, 130, 130 and 0, which
    // together fill the 520 units.
    double at = left;
    for (int k = 0; k < 4; ++k) {
      double w = width * shares[s][static_cast<size_t>(k)];
      o << "<rect x='" << num(at, 2) << "' y='" << y << "' width='" << num(w, 2) << "' height='" << barH
        << "' fill='" << colours[k] << "'><title>" << parts[k] << ": "
        << num(100 * shares[s][static_cast<size_t>(k)]) << "%</title></rect>";
      at += w;
    }
  }
  int ly = top + (barH + 8) * static_cast<int>(names.size()) + 20;
  for (int k = 0; k < 4; ++k)
    o << "<rect x='" << left + 130 * k << "' y='" << ly - 10 << "' width='12' height='12' fill='"
      << colours[k] << "'/><text x='" << left + 130 * k + 18 << "' y='" << ly << "'>" << parts[k]
      << "</text>";
  o << "</svg>";
  return o.str();
}

Result<> writeText(const std::filesystem::path& file, const std::string& text) {
  return fileio::writeWholeFile(file, text);
}

// The files of a report, as writeReport names them.
constexpr std::array<const char*, 4> kReportFiles = {"runs.csv", "progression.csv", "summary.csv",
                                                     "report.html"};

using Settings = std::map<std::pair<int, int>, std::vector<RunRow>>;

// The rows by setting, in setting order, each in player and run order.
Settings bySetting(const std::vector<RunRow>& rows) {
  // The map sorts its keys by difficulty, then spawn mode, and this order becomes that of the CSV
  // lines, table rows and chart series. Settings without rows do not appear.
  Settings out;
  for (const RunRow& r : rows) out[{r.difficulty, r.spawnMode}].push_back(r);
  // The input may come in any order, but reaches only works on rows sorted this way, and
  // progressionCsv hands it these lists directly.
  for (auto& [key, list] : out)
    std::stable_sort(list.begin(), list.end(), [](const RunRow& a, const RunRow& b) {
      return a.player != b.player ? a.player < b.player : a.run < b.run;
    });
  return out;
}

// The first run of each player at which milestone i holds: (player, run, minutes).
struct Reach {
  int player;
  // Only carried along for progression.csv, so that a line there can be traced to its player's
  // seed.
  std::uint64_t seed;
  // Empty when the milestone held after none of the player's runs. The minutes come from the
  // session's clock, not from the length of the run.
  std::optional<std::pair<int, double>> at;
};
// One pass that opens a new entry whenever the player number changes. It needs rows sorted by
// player, then run: split groups would list a player twice, and unsorted runs would not yield the
// earliest.
std::vector<Reach> reaches(const std::vector<RunRow>& rows, int i) {
  std::vector<Reach> out;
  for (const RunRow& r : rows) {
    if (out.empty() || out.back().player != r.player) out.push_back({r.player, r.seed, std::nullopt});
    bool holds = i < 7 ? r.unlocked[static_cast<size_t>(i)] : i == 7 ? r.canBuyAll : r.earnedShop;
    // Only the first hit is stored, since canBuyAll depends on the treats in hand and can turn
    // false again later. If it first holds at run 2 with 210 session seconds, the entry is (2,
    // 3.5) whatever later runs say.
    if (holds && !out.back().at) out.back().at = std::pair{r.run, r.sessionSeconds / 60};
  }
  return out;
}

// runs.csv: a line per run, with a column per item kind that took a life.
std::string runsCsv(const Settings& settings, const std::set<std::string>& kinds) {
  // The kinds are gathered over all the settings, so each line has the same columns, with 0 where
  // a run lost nothing to that kind. The set's sorted order keeps header and cells aligned. Text
  // goes out unquoted, which relies on it holding no comma.
  std::ostringstream runsCsv;
  runsCsv << "difficulty,spawn_mode,player,seed,run,score,seconds,continues,lives_lost,treats_earned,treats,"
             "session_minutes,unlock_steps,can_buy_all,earned_shop,ended";
  for (auto& k : kinds) runsCsv << ",lost_" << k;
  runsCsv << "\n";
  for (auto& [key, list] : settings)
    for (const RunRow& r : list) {
      // Counts the open steps; it is not the number of the highest one.
      int steps = 0;
      for (bool u : r.unlocked) steps += u ? 1 : 0;
      runsCsv << difficultyName(r.difficulty) << "," << spawnModeName(r.spawnMode) << "," << r.player << ","
              << r.seed << "," << r.run << "," << r.score << "," << num(r.seconds, 3) << "," << r.continues
              << "," << r.livesLost << "," << r.treatsEarned << "," << r.treats << ","
              << num(r.sessionSeconds / 60, 3) << "," << steps << "," << (r.canBuyAll ? 1 : 0) << ","
              << (r.earnedShop ? 1 : 0) << "," << r.ended;
      for (auto& k : kinds) {
        auto it = r.lostBy.find(k);
        runsCsv << "," << (it == r.lostBy.end() ? 0 : it->second);
      }
      runsCsv << "\n";
    }
  return runsCsv.str();
}

// progression.csv: a line per player and milestone, empty where not reached.
std::string progressionCsv(const Settings& settings) {
  std::ostringstream progressionCsv;
  progressionCsv << "difficulty,spawn_mode,player,seed,milestone,run,minutes\n";
  for (auto& [key, list] : settings)
    for (int i = 0; i < kMilestones; ++i)
      for (const Reach& r : reaches(list, i)) {
        progressionCsv << difficultyName(key.first) << "," << spawnModeName(key.second) << "," << r.player
                       << "," << r.seed << "," << milestoneLabel(i) << ",";
        // A reached milestone writes run and minutes with the comma between them; an unreached one
        // writes just that comma, leaving two empty fields. The line ends in "step 3,4,12.500" or
        // in "step 3,,", with the same number of columns.
        if (r.at) progressionCsv << r.at->first << "," << num(r.at->second, 3);
        progressionCsv << (r.at ? "" : ",") << "\n";
      }
  return progressionCsv.str();
}

// summary.csv: a line per setting.
std::string summaryCsv(const std::vector<SettingSummary>& summaries) {
  std::ostringstream summaryCsv;
  // These names, the milestone columns added below and the values in the loop are three separate
  // lists that must keep the same order.
  summaryCsv
      << "difficulty,spawn_mode,runs,players,score_mean,score_median,score_p10,score_p90,"
         "run_minutes_median,treats_per_minute_median,continue_0,continue_1,continue_2,continue_3_or_more";
  for (int i = 0; i < kMilestones; ++i) {
    std::string m = i < 7 ? "step" + std::to_string(i + 1) : i == 7 ? "all_shop" : "earned_shop";
    summaryCsv << "," << m << "_reached," << m << "_runs_median," << m << "_minutes_median";
  }
  summaryCsv << "\n";
  for (const SettingSummary& s : summaries) {
    summaryCsv << difficultyName(s.difficulty) << "," << spawnModeName(s.spawnMode) << "," << s.runs << ","
               << s.players << "," << num(s.scoreMean, 2) << "," << num(s.scoreMedian, 2) << "," << s.scoreP10
               << "," << s.scoreP90 << "," << num(s.minutesMedian, 3) << ","
               << num(s.treatsPerMinuteMedian, 2);
    for (double c : s.continueShare) summaryCsv << "," << num(c, 4);
    // Reached is written as a fraction such as 3/5. It is needed to read the medians, because a
    // median over no players is written as 0 too.
    for (auto& m : s.milestones)
      summaryCsv << "," << m.reached << "/" << m.players << "," << num(m.medianRuns, 1) << ","
                 << num(m.medianMinutes, 2);
    summaryCsv << "\n";
  }
  return summaryCsv.str();
}

// The page's head, its title and what was played.
std::string reportHead(size_t runs, const ReportInfo& info) {
  std::ostringstream h;
  h << "<!DOCTYPE html><html lang='en'><head><meta charset='utf-8'><title>Pawvale balance "
       "report</title><style>"
       "body{font-family:sans-serif;margin:24px;color:#222;max-width:1000px}h1{margin-bottom:4px}"
       "h2{margin-top:36px;border-bottom:1px solid #ccc}table{border-collapse:collapse;font-size:13px}"
       "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}th{background:#f3f3f3}"
       "td:first-child,th:first-child{text-align:left}.note{color:#555;font-size:13px}</style></head><body>";
  // The links are relative, so the CSV files have to stay in the page's folder. The save's name is
  // escaped because it is free text going into the markup.
  h << "<h1>Pawvale balance report</h1><p class='note'>" << runs << " autoplay runs: " << info.runsPerSetting
    << " per setting, players of up to " << info.playerRuns << " runs each, each with its own seed (from "
    << info.seed << ") and " << (info.save.empty() ? "a new save" : "the save " + escape(info.save)) << "; "
    << info.jobs << " jobs, " << num(info.wallSeconds, 1)
    << " s. Raw numbers: <a href='runs.csv'>runs.csv</a>, "
    << "<a href='progression.csv'>progression.csv</a>, <a href='summary.csv'>summary.csv</a>.</p>";
  return h.str();
}

std::string summarySection(const std::vector<std::string>& names,
                           const std::vector<SettingSummary>& summaries) {
  std::ostringstream h;
  h << "<h2>Summary</h2><table><tr><th>Setting</th><th>Runs</th><th>Players</th><th>Score median</th>"
       "<th>Score p10–p90</th><th>Run minutes (median)</th><th>Treats per minute (median)</th>"
       "<th>Runs with a continue</th></tr>";
  // names[i] must belong to summaries[i]; writeReport fills both in one pass.
  for (size_t i = 0; i < summaries.size(); ++i) {
    const SettingSummary& s = summaries[i];
    // The last column is what remains after the runs without a continue: a first share of 0.75
    // shows as 25.0%.
    h << "<tr><td>" << escape(names[i]) << "</td><td>" << s.runs << "</td><td>" << s.players << "</td><td>"
      << num(s.scoreMedian, 0) << "</td><td>" << num(s.scoreP10, 0) << "–" << num(s.scoreP90, 0)
      << "</td><td>" << num(s.minutesMedian, 2) << "</td><td>" << num(s.treatsPerMinuteMedian, 0)
      << "</td><td>" << num(100 * (1 - s.continueShare[0]), 1) << "%</td></tr>";
  }
  h << "</table>";
  return h.str();
}

// The milestones: a table, and the median minutes and runs until each as lines.
std::string progressionSection(const std::vector<std::string>& names,
                               const std::vector<SettingSummary>& summaries) {
  std::vector<std::vector<double>> minutesTo, runsTo;
  for (const SettingSummary& s : summaries) {
    std::vector<double> m, r;
    for (auto& ms : s.milestones) {
      // Half the players or more must get there for a median to mean something.
      bool enough = ms.reached * 2 >= ms.players && ms.reached > 0;
      // -1 is the mark milestoneLines reads as missing. With 2 of 5 players there, 4 < 5 and the
      // line breaks; with 3 of 5, 6 >= 5 and the median is drawn. The separate test for reached >
      // 0 covers a summary with no players, where 0 >= 0 would pass.
      m.push_back(enough ? ms.medianMinutes : -1);
      r.push_back(enough ? ms.medianRuns : -1);
    }
    minutesTo.push_back(m);
    runsTo.push_back(r);
  }
  std::ostringstream h;
  h << "<h2>Progression</h2><p class='note'>Median play time (menus and game-over screens included) and runs "
       "until each unlock step opens, until the treats in hand would buy everything the shops sell, and "
       "until the treats earned in runs add up to the price of it all (continues paid for come out of the "
       "treats in hand, not out of those earned); over the players who got there (reached / "
       "players).</p><table><tr><th>Setting</th>";
  for (int i = 0; i < kMilestones; ++i) h << "<th>" << milestoneName(i) << "</th>";
  h << "</tr>";
  for (size_t i = 0; i < summaries.size(); ++i) {
    h << "<tr><td>" << escape(names[i]) << "</td>";
    for (auto& m : summaries[i].milestones) {
      h << "<td>";
      // The table is less strict than the charts: one player who got there is enough for a number,
      // so a cell can be filled where the line has a gap. The fraction behind it shows how much it
      // rests on.
      if (m.reached > 0)
        h << num(m.medianMinutes, 1) << " min, " << num(m.medianRuns, 1) << " runs";
      else
        h << "–";
      h << " <span class='note'>(" << m.reached << "/" << m.players << ")</span></td>";
    }
    h << "</tr>";
  }
  h << "</table><h3>Minutes until each step</h3>"
    << milestoneLines(names, minutesTo, "minutes of play (median)") << "<h3>Runs until each step</h3>"
    << milestoneLines(names, runsTo, "runs (median)");
  return h.str();
}

// Score, run length and treats per minute, a histogram per setting.
std::string distributionSections(const Settings& settings) {
  std::vector<Series> scoreSeries, lengthSeries, perMinuteSeries;
  for (auto& [key, list] : settings) {
    // len and pm copy sc while it holds nothing but the name, so this has to come before the loop
    // that fills the values.
    Series sc{settingName(key.first, key.second), {}}, len = sc, pm = sc;
    for (const RunRow& r : list) {
      sc.values.push_back(r.score);
      len.values.push_back(r.seconds / 60);
      // A run of zero length has no rate and is left out, so this series can hold fewer values
      // than the other two.
      if (r.seconds > 0) pm.values.push_back(r.treatsEarned / (r.seconds / 60));
    }
    scoreSeries.push_back(std::move(sc));
    lengthSeries.push_back(std::move(len));
    perMinuteSeries.push_back(std::move(pm));
  }
  std::ostringstream h;
  h << "<h2>Score per run</h2>" << histograms(scoreSeries, "score");
  h << "<h2>Run length</h2>" << histograms(lengthSeries, "minutes of play");
  h << "<h2>Treats earned per minute</h2>" << histograms(perMinuteSeries, "treats per minute of play");
  return h.str();
}

std::string livesLostSection(const std::set<std::string>& kinds, const std::vector<std::string>& names,
                             const std::vector<SettingSummary>& summaries) {
  // The set is copied into a vector because groupedBars addresses categories by index. The rows
  // built below are one per setting with one entry per kind, as that function expects, and a kind
  // a setting never met counts as 0.
  std::vector<std::string> kindList(kinds.begin(), kinds.end());
  std::vector<std::vector<double>> lost;
  for (const SettingSummary& s : summaries) {
    std::vector<double> row;
    for (auto& k : kindList) {
      auto it = s.livesLostPerRun.find(k);
      row.push_back(it == s.livesLostPerRun.end() ? 0 : it->second);
    }
    lost.push_back(row);
  }
  return "<h2>Lives lost per item kind</h2><p class='note'>Lives per run, by what took them (Poison: the "
         "skunk's "
         "smell ticking).</p>" +
         groupedBars(kindList, names, lost, "lives lost per run");
}

std::string continueSection(const std::vector<std::string>& names,
                            const std::vector<SettingSummary>& summaries) {
  std::vector<std::array<double, 4>> shares;
  for (const SettingSummary& s : summaries) shares.push_back(s.continueShare);
  return "<h2>Continue use</h2>" + shareBars(names, shares);
}

}  // namespace

const char* difficultyName(int d) {
  const Difficulty* level = difficultyFor(d);
  return level ? level->name : "?";
}

// The range is tested before the cast: a negative number would otherwise become a huge unsigned
// index.
const char* spawnModeName(int m) {
  const std::vector<SpawnMode>& modes = spawnModes();
  return m >= 0 && m < static_cast<int>(modes.size()) ? modes[static_cast<std::size_t>(m)].name : "?";
}

// The test below is against kMilestones, not the length of this array, so raising that constant
// calls for a new name here as well.
const char* milestoneName(int i) {
  static const char* names[] = {"Unlock step 1",
                                "Unlock step 2",
                                "Unlock step 3",
                                "Unlock step 4",
                                "Unlock step 5",
                                "Unlock step 6",
                                "Unlock step 7",
                                "Every shop item affordable",
                                "Earned the whole shop's price"};
  return i >= 0 && i < kMilestones ? names[i] : "?";
}

// Fills only what the line carries. Difficulty, spawn mode, player and seed are not in it and have
// to be set by the caller, since the grouping depends on them. After a false return the row may be
// half filled and must not be used.
bool parseRunLine(const std::string& line, RunRow& row) {
  // The last argument turns exceptions off, so broken JSON comes back as a discarded value. The
  // object test then rejects valid JSON of another shape, such as a bare number.
  auto j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // at throws on a missing key and get on a wrong type; both errors derive from the one caught
  // below, so either makes the whole line invalid.
  try {
    row.run = j.at("run").get<int>();
    row.score = j.at("score").get<int>();
    row.seconds = j.at("seconds").get<double>();
    row.continues = j.at("continues").get<int>();
    row.livesLost = j.at("livesLost").get<int>();
    row.lostBy = j.at("lostBy").get<std::map<std::string, int>>();
    row.treatsEarned = j.at("treatsEarned").get<int>();
    row.treats = j.at("treats").get<int>();
    row.sessionSeconds = j.at("sessionSeconds").get<double>();
    auto unlocked = j.at("unlocked").get<std::vector<bool>>();
    // The size is checked before copying because the loop reads exactly seven entries. If the
    // player ever writes another number of unlock steps, its lines are all refused until this
    // changes too.
    if (unlocked.size() != 7) return false;
    for (size_t i = 0; i < 7; ++i) row.unlocked[i] = unlocked[i];
    row.canBuyAll = j.at("canBuyAll").get<bool>();
    row.earnedShop = j.at("earnedShop").get<bool>();
    row.ended = j.at("ended").get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

// Takes a copy because it sorts, leaving the caller's order alone. An even count gives the mean of
// the middle pair: 1, 3, 4, 10 yields 3.5. An empty list yields 0, which callers can only tell
// from a real 0 by their own counts.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest rank, without interpolation, so the result is a value that occurred. With 25 values and
// q = 0.1 the rank is ceil(2.5) = 3, the third smallest. The clamp keeps q = 0 from giving rank 0,
// which would wrap around when 1 is subtracted.
double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  double rank = std::ceil(q * static_cast<double>(v.size()));
  size_t i = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(v.size()))) - 1;
  return v[i];
}

// The rows must all be of one setting, as only the first is asked for it. Returning early on no
// rows also keeps the divisions by the run count below from dividing by zero.
SettingSummary summarize(const std::vector<RunRow>& rows) {
  SettingSummary s;
  if (rows.empty()) return s;
  s.difficulty = rows.front().difficulty;
  s.spawnMode = rows.front().spawnMode;
  s.runs = static_cast<int>(rows.size());
  std::set<int> players;
  std::vector<double> scores, minutes, perMinute;
  for (const RunRow& r : rows) {
    players.insert(r.player);
    scores.push_back(r.score);
    minutes.push_back(r.seconds / 60);
    if (r.seconds > 0) perMinute.push_back(r.treatsEarned / (r.seconds / 60));
    // livesLostPerRun and continueShare hold plain totals during this loop and become averages and
    // shares only after it, once divided by the run count.
    for (auto& [kind, n] : r.lostBy) s.livesLostPerRun[kind] += n;
    // Five continues are counted at index 3, the "3 or more" group.
    s.continueShare[static_cast<size_t>(std::clamp(r.continues, 0, 3))] += 1;
  }
  s.players = static_cast<int>(players.size());
  double sum = 0;
  for (double v : scores) sum += v;
  s.scoreMean = sum / static_cast<double>(scores.size());
  s.scoreMedian = median(scores);
  s.scoreP10 = quantile(scores, 0.1);
  s.scoreP90 = quantile(scores, 0.9);
  s.minutesMedian = median(minutes);
  s.treatsPerMinuteMedian = median(perMinute);
  // Divides by all the runs, including those where the kind took nothing: 12 lives over 4 runs are
  // 3 per run.
  for (auto& [kind, n] : s.livesLostPerRun) n /= s.runs;
  for (double& share : s.continueShare) share /= s.runs;

  // Players in order, as their rows come.
  std::vector<RunRow> ordered = rows;
  // reaches needs this order. writeReport already passes sorted lists, but sorting a copy here
  // lets other callers pass rows as they come.
  std::stable_sort(ordered.begin(), ordered.end(), [](const RunRow& a, const RunRow& b) {
    return a.player != b.player ? a.player < b.player : a.run < b.run;
  });
  for (int i = 0; i < kMilestones; ++i) {
    MilestoneSummary& m = s.milestones[static_cast<size_t>(i)];
    std::vector<double> runs, mins;
    for (const Reach& r : reaches(ordered, i)) {
      // Counts each player, while the medians below use only those who got there. A milestone
      // reached by few therefore shows how long the quick players took, not the typical one.
      ++m.players;
      if (!r.at) continue;
      ++m.reached;
      runs.push_back(r.at->first);
      mins.push_back(r.at->second);
    }
    m.medianRuns = median(runs);
    m.medianMinutes = median(mins);
  }
  return s;
}

// Does not check what the folder already holds; files with the report's names are written over.
// That check is usableReportFolder's, to be made beforehand.
Result<> writeReport(const std::filesystem::path& dir, const std::vector<RunRow>& rows,
                     const ReportInfo& info) {
  std::error_code ec;
  // The error code is not looked at here, so failure is reported only through the writes below.
  std::filesystem::create_directories(dir, ec);
  auto settings = bySetting(rows);
  std::vector<SettingSummary> summaries;
  std::vector<std::string> names;
  for (auto& [key, list] : settings) {
    summaries.push_back(summarize(list));
    names.push_back(settingName(key.first, key.second));
  }
  // Collected over all the settings so that runs.csv and the lives chart share one list of kinds.
  std::set<std::string> kinds;
  for (const RunRow& r : rows)
    for (auto& [kind, n] : r.lostBy) kinds.insert(kind);

  std::string html = reportHead(rows.size(), info) + summarySection(names, summaries) +
                     progressionSection(names, summaries) + distributionSections(settings) +
                     livesLostSection(kinds, names, summaries) + continueSection(names, summaries) +
                     "</body></html>\n";
  // This guards only the number of files. The names in the loop must match kReportFiles too, or
  // usableReportFolder would refuse the folder of an earlier report.
  static_assert(kReportFiles.size() == 4, "the files below");
  // The texts are all built before the first write. The first failed write ends the loop and is
  // returned, and files written before it stay; report.html comes last.
  for (const auto& [name, text] : {std::pair{"runs.csv", runsCsv(settings, kinds)},
                                   {"progression.csv", progressionCsv(settings)},
                                   {"summary.csv", summaryCsv(summaries)},
                                   {"report.html", html}})
    if (auto written = writeText(dir / name, text); !written) return written;
  return {};
}

// Accepts a path that does not exist yet, an empty folder, or one holding nothing but an earlier
// report's files. It only looks and changes nothing on disk.
Result<> usableReportFolder(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string named = fileio::printable(dir.string());
  // Compares what the paths lead to, not their spelling, so "/." or a link to the root is caught
  // as well.
  if (fs::equivalent(dir, "/", ec)) return fail("the report is never written into /");
  // symlink_status does not follow a link, so a dangling one counts as existing and is turned down
  // by the folder test below instead of passing for a free path.
  if (!fs::exists(fs::symlink_status(dir, ec))) return {};  // made for the report
  if (!fs::is_directory(dir, ec)) return fail(named + " is not a folder");
  bool hasReport = false;
  // increment reports through ec where ++ would throw. A failure part-way ends the loop, so ec has
  // to be examined after it before the entries seen are taken as the whole folder.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool ours = std::find_if(kReportFiles.begin(), kReportFiles.end(),
                                   [&](const char* file) { return name == file; }) != kReportFiles.end();
    // Separate from ec, so that trouble with one entry is not mistaken for an error of the
    // listing, which the loop's condition tests.
    std::error_code fec;
    // A single foreign entry is enough to refuse the folder, and so is a subfolder that carries
    // one of the report's names.
    if (!ours || !it->is_regular_file(fec))
      return fail(named + " is not empty and holds no earlier report (" + fileio::printable(name) +
                  "); name an empty folder or a new one");
    hasReport = hasReport || name == "report.html";
  }
  if (ec) return fail("cannot look into " + named + ": " + ec.message());
  // report.html is what marks an earlier report: a folder with only runs.csv in it passes the loop
  // but is refused here.
  if (!fs::is_empty(dir, ec) && !hasReport)
    return fail(named + " is not empty and holds no earlier report; name an empty folder or a new one");
  return {};
}

}  // namespace pv::balance

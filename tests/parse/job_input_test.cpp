/*
 * Checks how a job's input is read back out of a Gaussian log and how its route is judged and
 * rewritten. The route tests feed literal strings to routeNeeds, routeWithoutConnectivity and
 * wrapAtBlanks, so they need no file. The readJobInput tests compare the returned fields with one
 * small test log and then with corpus logs, which may be absent.
 */
#include "parse/job_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace kestrova {
namespace {

using Lines = std::vector<std::string>;

TEST(JobInput, WhatARouteNeedsThatNoLogHolds) {
  const struct {
    const char* route;
    // An entry quotes the word as the route spells it, so genecp and GenECP give different texts,
    // and the basis set comes before the pseudopotentials. An empty list means the route needs
    // nothing more.
    Lines needs;
  } cases[] = {
      {"#p opt b3lyp/6-31g(d) freq", {}},
      {"#rb3lyp gen opt=(ModRedundant,MaxCycle=10)", {"a basis set given in the input (gen)"}},
      {"#wb97xd/genecp opt", {"a basis set given in the input (genecp)"}},
      {"#M06/GenECP pseudo=read",
       {"a basis set given in the input (GenECP)",
        "pseudopotentials given in the input (pseudo=read)"}},
      {"# b3lyp/6-31g(d) ExtraBasis Pseudo(Cards)",
       {"a basis set given in the input (ExtraBasis)",
        "pseudopotentials given in the input (Pseudo(Cards))"}},
      {"# ONIOM(B3LYP/6-31G(d,p):UFF) Opt", {"ONIOM layers (ONIOM(B3LYP/6-31G(d,p):UFF))"}},
      // Words that only look alike: a generated guess, a pseudopotential from the library.
      {"# opt guess=gen b3lyp/lanl2dz pseudo=lanl2 genchk", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    EXPECT_EQ(routeNeeds(c.route), c.needs);
  }
}

TEST(JobInput, TheRouteWithoutConnectivityAndOnLinesOf80) {
  const struct {
    const char* route;
    // Nullopt means there was no connectivity option to drop. If it was the one option, the whole
    // geom word goes and the blanks on both sides stay. One option left loses its parentheses,
    // several are joined by bare commas; those kept come back in lower case.
    std::optional<std::string> without;
  } cases[] = {
      {"# opt geom=connectivity freq", "# opt  freq"},
      {"# opt Geom=(Check,Connect) freq", "# opt Geom=check freq"},
      {"# opt geom(nocrowd, connectivity, modelA) freq", "# opt geom=(nocrowd,modela) freq"},
      {"# opt geom=check", std::nullopt},
      {"# opt b3lyp/6-31g(d)", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    EXPECT_EQ(routeWithoutConnectivity(c.route), c.without);
  }

  EXPECT_EQ(wrapAtBlanks("#p  opt   freq ", 80), Lines{"#p opt freq"});
  // "#p opt=(calcfc," would take 15 characters, one over the width, so the first break falls after
  // "#p". A blank inside parentheses is a place to break too.
  EXPECT_EQ(wrapAtBlanks("#p opt=(calcfc, ts) freq", 14),
            (Lines{"#p", "opt=(calcfc,", "ts) freq"}));
  EXPECT_EQ(wrapAtBlanks("aaaa bbbb", 9), Lines{"aaaa bbbb"});
  EXPECT_EQ(wrapAtBlanks("aaaa bbbbb", 9), (Lines{"aaaa", "bbbbb"}));
  // A word of 10 characters cannot fit in 9, and then no line at all is returned, not even the "a"
  // that would fit. Blank text gives the same empty result.
  EXPECT_EQ(wrapAtBlanks("a 0123456789", 9), Lines{});
  EXPECT_EQ(wrapAtBlanks("   ", 9), Lines{});
}

TEST(JobInput, TheFirstJobAsTheLogEchoesIt) {
  const JobInput in = readJobInput(test::dataFile("restart_job.log"));
  EXPECT_EQ(in.link0, (Lines{"%nprocshared=4", "%mem=2GB", "%chk=water scan.chk"}));
  EXPECT_EQ(in.route,
            "#p opt=(modredundant,calcfc) b3lyp/6-31g(d) geom=connectivity scrf=(smd,solvent="
            "water)");
  EXPECT_EQ(in.routeLine, 11);
  EXPECT_EQ(in.title,
            "water bend scan, the H-O-H angle from 100 to 110 degrees in steps of 5 degrees");
  EXPECT_EQ(in.charge, 0);
  EXPECT_EQ(in.multiplicity, 1);
  EXPECT_EQ(in.moleculeLine, 21);
  EXPECT_EQ(in.modRedundant, Lines{"A       2       1       3 S   2 5.0000"});
  // 0 stands for a part this molecule does not have; the corpus logs below give real line numbers
  // for two of these fields.
  EXPECT_EQ(in.zMatrixLine, 0);
  EXPECT_EQ(in.frozenLine, 0);
  EXPECT_EQ(in.taggedLine, 0);
  EXPECT_EQ(in.fragmentLine, 0);
}

// Real logs: Link 0 lines among Gaussian's own, a route wrapped inside a word, a title printed
// without the links of a terse route, and what the molecule holds beyond Cartesian atoms.
TEST(JobInput, RealLogs) {
  SKIP_WITHOUT_CORPUS();
  const auto read = [](const char* name) {
    return readJobInput(test::corpusFile(std::string("gaussian-logs/") + name));
  };
  const JobInput ts = read("extra/test_ts_reopt_optts_g09.log");
  EXPECT_EQ(ts.link0, Lines{"%mem=1000MB"});
  EXPECT_EQ(ts.route,
            "# PBE1PBE/Def2SVP Opt=(TS, CalcFC, NoEigenTest, MaxCycles=100, MaxStep=10, "
            "NoTrustUpdate) Freq");

  const JobInput tms = read("g03/tms_nmr.log");
  EXPECT_EQ(tms.link0, (Lines{"%nprocshared=2", "%nproclinda=4", "%mem=1000MB", "%chk=tms.chk"}));
  EXPECT_EQ(tms.route, "#T B3LYP/6-31G(d) opt freq Test");
  EXPECT_EQ(tms.title, "Untitled-1");
  EXPECT_EQ(tms.zMatrixLine, 0);
  EXPECT_EQ(tms.frozenLine, 0);

  const JobInput h2o = read("extra/H2O.log");
  // A Windows path with blanks in it, kept whole.
  ASSERT_EQ(h2o.link0.size(), 1u);
  // The two ends are matched separately, so a path cut at one of its blanks would fail the second
  // check.
  EXPECT_TRUE(h2o.link0[0].starts_with("%chk=C:\\")) << h2o.link0[0];
  EXPECT_TRUE(h2o.link0[0].ends_with(" test\\H2O.chk")) << h2o.link0[0];
  EXPECT_EQ(h2o.title, "Title Card Required");

  EXPECT_EQ(read("g03/NIST_CCCBDB_1himidaz_m1b1.out").zMatrixLine, 120);
  const JobInput cp = read("g03/H2FAs--AsH2F.opt-mp2-cp.log");
  EXPECT_EQ(cp.fragmentLine, 191);
  EXPECT_EQ(cp.charge, 0);
  EXPECT_EQ(read("g16/cationic_failed_scan.log").modRedundant,
            Lines{"B       1      19 S  10 -0.100"});
}

}  // namespace
}  // namespace kestrova

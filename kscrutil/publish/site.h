// kscrutil publish DATADIR OUTDIR: the database as a static web site that works from file://
// and from any static host. Pages: index.html (title, researcher, counts, surnames, every
// person, a search box), persons/N.html per person, surnames/N.html per surname,
// places.html, and the tree as tree.ged (the GEDCOM export). The site is written into a new
// folder beside OUTDIR and then put in its place, so a failed run leaves the old site whole.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace kscrutil {

struct PublishOptions {
  std::string dataDir;
  std::string outDir;
  std::string startDir;  // where KSCRIB.BIN is; empty: the defaults
  std::string title;     // empty: "Family tree"
  int home = 0;          // the person whose relationship each page gives; 0: none
  bool showLiving = false;
};

// The files of the site by path relative to its root ("index.html", "persons/3.html"),
// without tree.ged.
using SiteFiles = std::map<std::string, std::string>;

// Exit status: 0 published, 1 failed (the old site as it was), with the reason on err.
int Publish(const PublishOptions& options, platform::FileSystem& fs, platform::Clock& clock,
            std::ostream& out, std::ostream& err);
// The arguments after "publish"; 2 for a usage error.
int PublishCommand(const std::vector<std::string>& args, platform::FileSystem& fs,
                   platform::Clock& clock, std::ostream& out, std::ostream& err);

// Removes from a GEDCOM export what the site hides of the persons numbered in hidden: each
// of their records keeps its name, sex and family links only, and a family with one of them
// loses its events.
std::string WithoutHidden(const std::string& gedcom, const std::vector<int>& hidden);

}  // namespace kscrutil

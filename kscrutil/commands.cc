/*
 * Turns the words of the kscrutil command line into one call of the code that does the work. Run
 * looks its first argument up in kCommands and hands the remaining ones to that entry's function,
 * whose return value goes back to the caller unchanged. Install, import and export parse their
 * options here, verify and recover only check their one directory, and report, publish and check
 * pass the arguments on unparsed. The same table feeds the help texts, so dispatch and help cannot
 * list different commands. The file system and both streams come in as parameters, but the clock
 * is made here.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kscrutil/check.h"
#include "kscrutil/exit_status.h"
#include "kscrutil/gedcom/gedcom_export.h"
#include "kscrutil/gedcom/gedcom_import.h"
#include "kscrutil/kscrutil.h"
#include "kscrutil/publish/site.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/paths.h"
#include "platform/version.h"

namespace kscrutil {

namespace {

using Args = std::vector<std::string>;

// One entry of the command table. A new command needs a function with the signature of run and an
// entry in kCommands; Run, Usage and CommandHelp then pick it up without a change of their own.
struct Command {
  // Compared whole and with case by Run, so neither "inst" nor "Install" finds install.
  const char* name;
  // Holds no program name: CommandHelp puts "Usage: kscrutil " before it and Usage two spaces. Any
  // further line of it brings its own indentation.
  const char* usage;
  // The printers indent only the first line, by six spaces, and add the final newline. Later lines
  // must therefore carry their six spaces in the literal, and the text must not end in a newline.
  const char* summary;
  // The arguments come without the command name, so args[0] is the first word after it. A plain
  // function pointer is enough because the handlers keep no state between calls.
  int (*run)(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err);
};

// Reads all arguments before Install is called, so a usage error in the last one is reported with
// nothing installed yet. Options and the directory may come in any order.
int RunInstall(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  InstallOptions o;
  // Kept apart from o.dir so that a second directory is noticed whatever the first one was, even
  // an empty string. While it stays false, o.dir keeps the default of InstallOptions.
  bool haveDir = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--force") {
      o.force = true;
    } else if (a == "--no-printer-codes") {
      o.printerCodes = false;
    } else if (a == "--screens") {
      // Must come before the ++i below. With the arguments "DIR --screens", i is 1 and size() is
      // 2, so 1 + 1 == 2 and there is no value left to read.
      if (i + 1 == args.size()) {
        err << "kscrutil: --screens needs the directory of the screens sources\n";
        return kUsageError;
      }
      // Steps onto the value, and the loop's own ++i then steps past it; otherwise the value would
      // be taken for the directory. It is accepted as it stands, even when it begins with '-'.
      o.screensDir = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      // Reached only after the known options were compared, so a new option needs its branch above
      // this one. The empty() test comes first because a[0] of an empty argument is no character
      // to judge by.
      err << "kscrutil: install: unknown option " << a << "\n";
      return kUsageError;
    } else if (haveDir) {
      err << "kscrutil: install takes one directory\n";
      return kUsageError;
    } else {
      o.dir = a;
      haveDir = true;
    }
  }
  return Install(o, fs, out, err);
}

// The directory may be left out, and "." then stands for the current one; two or more arguments
// are refused before Verify reads anything.
int RunVerify(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  if (args.size() > 1) {
    err << "kscrutil: verify takes one data directory\n";
    return kUsageError;
  }
  return Verify(args.empty() ? "." : args[0], fs, out, err);
}

// Looks at every argument, not just the first, so "import a.ged data --help" asks for help too. A
// value given to an option counts as well: "--title -h" is a request for help here.
bool AsksForHelp(const Args& args) {
  return std::find(args.begin(), args.end(), "--help") != args.end() ||
         std::find(args.begin(), args.end(), "-h") != args.end();
}
void CommandHelp(std::string_view name, std::ostream& out);

// Collects the plain arguments in the order given and tells them apart only by position, so
// options may stand between them: "a.ged --replace data" gives names {a.ged, data}.
int RunImport(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  ImportOptions o;
  std::vector<std::string> names;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--replace") {
      o.replace = true;
    } else if (a == "--around") {
      if (i + 1 == args.size()) {
        err << "kscrutil: --around needs the xref of a person (@I1@)\n";
        return kUsageError;
      }
      o.around = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      err << "kscrutil: import: unknown option " << a << "\n";
      return kUsageError;
    } else {
      names.push_back(a);
    }
  }
  // Tested after the loop, since only then is the number of names known. One name is refused as
  // well as three: import has no default directory, unlike verify.
  if (names.size() != 2) {
    err << "kscrutil: import takes a GEDCOM file and a data directory\n";
    return kUsageError;
  }
  o.gedcomFile = names[0];
  o.dataDirectory = names[1];
  // ImportGedcomFile takes its clock as a parameter, which lets a test pass a virtual one; the
  // command line uses the system's.
  platform::SystemClock clock;
  return ImportGedcomFile(o, fs, clock, out, err);
}

// Parses like RunImport but with the names the other way round, the data directory first. Before
// anything is exported it settles the start directory and refuses a target that belongs to the
// program.
int RunExport(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  ExportOptions o;
  std::vector<std::string> names;
  // Records that --start was given, whatever its value, so that the search in the current
  // directory below cannot replace the user's choice.
  bool start = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--start") {
      if (i + 1 == args.size()) {
        err << "kscrutil: --start needs the start directory (where KSCRIB.BIN is)\n";
        return kUsageError;
      }
      o.startDirectory = args[++i];
      // A lone "-" has size 1, fails this test and lands in names, where it means standard output.
      // "-x" has size 2 and is refused as an option.
      start = true;
    } else if (a.size() > 1 && a[0] == '-') {
      err << "kscrutil: export: unknown option " << a << "\n";
      return kUsageError;
    } else {
      names.push_back(a);
    }
  }
  if (names.size() != 2) {
    err << "kscrutil: export takes a data directory and a GEDCOM file (or -)\n";
    return kUsageError;
  }
  o.dataDirectory = names[0];
  o.gedcomFile = names[1];
  // The current directory becomes the start directory only when it holds a KSCRIB.BIN. Without
  // one, startDirectory keeps its default.
  if (!start && fs.FileExists("KSCRIB.BIN")) o.startDirectory = ".";
  // Keeps an export from overwriting the database or the configuration, so it must stay ahead of
  // ExportGedcomFile. Standard output is no file and skips the test. An empty start directory is
  // tested as ".", which covers the current directory's configuration files too.
  if (o.gedcomFile != "-" &&
      IsProgramFile(o.gedcomFile, platform::WithSlash(o.dataDirectory),
                    platform::WithSlash(o.startDirectory.empty() ? "." : o.startDirectory))) {
    err << "kscrutil: export: " << o.gedcomFile
        << " is a file of the database or of the configuration; nothing was written\n";
    // Not kUsageError: the command line is well formed, and it is the target that is refused.
    return 1;
  }
  return ExportGedcomFile(o, fs, out, err);
}

// Adds only the clock; the arguments, KIND included, are parsed by ReportCommand, which also
// answers for usage errors.
int RunReport(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  platform::SystemClock clock;
  return ReportCommand(args, fs, clock, out, err);
}

int RunPublish(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  platform::SystemClock clock;
  return PublishCommand(args, fs, clock, out, err);
}

// CheckCommand needs no clock and already takes the arguments as they come, so this only gives it
// a place in the table.
int RunCheck(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  return CheckCommand(args, fs, out, err);
}

// Unlike verify, it never falls back on the current directory, because recover rewrites files: the
// user has to name the database. An argument beginning with '-' is refused, not taken for a
// directory.
int RunRecover(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  if (args.size() != 1 || (!args[0].empty() && args[0][0] == '-')) {
    err << "kscrutil: recover takes one data directory\n";
    return kUsageError;
  }
  platform::SystemClock clock;
  return Recover(args[0], fs, clock, out, err);
}

// The commands, one entry each.
const Command kCommands[] = {
    {"install", "install [DIR] [--force] [--no-printer-codes] [--screens SRCDIR]",
     "Writes KSCRIB.BIN (default settings) and KSCRIB.SCR (help pages and form\n"
     "      templates) into DIR, the current directory by default, creating DIR if\n"
     "      needed. An existing KSCRIB.BIN is kept unless --force is given; the\n"
     "      screen snapshots kept in KSCRIB.SCR stay. --no-printer-codes leaves the\n"
     "      printer control strings empty; --screens reads the screens sources\n"
     "      (record00.scr ... record11.scr) from SRCDIR instead of the built-in ones.",
     RunInstall},
    {"verify", "verify [DATADIR]",
     "Checks every data and index file of the database in DATADIR (the current\n"
     "      directory by default): each record, free-list link and index page.\n"
     "      Nothing is written. Exit status 1 when a fault or a missing file is\n"
     "      found.",
     RunVerify},
    {"import", "import FILE.ged DATADIR [--around XREF] [--replace]",
     "Writes a new database into DATADIR (created if missing) from a GEDCOM\n"
     "      file in UTF-8, UNICODE, ANSEL, ANSI, ASCII or IBMPC. DATADIR must hold no\n"
     "      database unless --replace is given; then its files are first copied into\n"
     "      a SAVED-YYYYMMDD-HHMM folder. A file of more than 500 persons needs\n"
     "      --around XREF: the 500 nearest to that person by family links are taken.\n"
     "      What was left out or changed is listed in DATADIR/IMPORT.LOG.",
     RunImport},
    {"export", "export DATADIR FILE.ged [--start DIR]",
     "Writes the database in DATADIR as GEDCOM 5.5.1 in UTF-8 to FILE.ged\n"
     "      (- for standard output), with the researcher of DIR/KSCRIB.BIN (by\n"
     "      default the current directory's, when it has one) as the submitter.",
     RunExport},
    {"report",
     "report KIND ARGS [--data DIR] [--start DIR] [-o FILE] [--cp437]\n"
     "  report KIND ARGS --format svg [--generations N] [--data DIR] [--start DIR]\n"
     "         [-o FILE]",
     "Prints a chart of the database as THE KINSCRIBE writes it to the day's\n"
     "      document file. KIND ARGS is one of: ahnentafel PERSON, tafel PERSON,\n"
     "      descendants PERSON, pedigree PERSON, family PERSON [--extended] (with\n"
     "      the spouse the person record names), individual PERSON, narrative\n"
     "      PERSON, relationship PERSON PERSON, or names [--order number | --order\n"
     "      surname [SURNAME [GIVEN]] | --order given TEXT | --order location STATE\n"
     "      [COUNTY]] (the printed names list of one scan: every person by number or\n"
     "      by name, the persons whose name begins with SURNAME and GIVEN, whose\n"
     "      given names hold TEXT, or with an event in STATE or one of its counties\n"
     "      named COUNTY); PERSON is a person number. The settings are those of\n"
     "      KSCRIB.BIN in DIR of --start (the current directory by default; the\n"
     "      defaults when there is none); the database is the one in DIR of --data,\n"
     "      else the one KSCRIB.BIN names, else the current directory. It is only\n"
     "      read: no file is written or locked, and KSCRIB may have it open. The\n"
     "      text goes to standard output, or to FILE with -o; UTF-8 unless --cp437\n"
     "      asks for the program's own bytes. Exit status 1 for a damaged database,\n"
     "      an unknown person or a names search that finds nobody, 2 for a usage\n"
     "      error. With --format svg the chart is a picture in one SVG file: pedigree\n"
     "      PERSON (2 to 8 generations, 5 by default), descendants PERSON (4 by\n"
     "      default), fan PERSON (2 to 7, 5 by default) or relationship PERSON PERSON\n"
     "      (the common ancestors and the two lines down, for each relationship).",
     RunReport},
    {"publish", "publish DATADIR OUTDIR [--title TEXT] [--home PERSON] [--living hide|show]\n"
     "          [--start DIR]",
     "Writes the database in DATADIR as a static web site into OUTDIR: an index\n"
     "      with the researcher, counts, surnames and a search box, a page per person\n"
     "      with events, sources, notes, family and a pedigree picture (with --home,\n"
     "      the relationship to that person), a page per surname, the places, and\n"
     "      the tree as tree.ged. Persons who may be living (no death date, born less\n"
     "      than 100 years ago or with a child who was) are shown by name only unless\n"
     "      --living show. The site is made beside OUTDIR and then put in its place;\n"
     "      OUTDIR must be new, empty or an earlier site, and neither be nor hold the\n"
     "      data or start directory. Settings from DIR/KSCRIB.BIN (by default the\n"
     "      current directory's, when it has one).",
     RunPublish},
    {"check", "check DATADIR [--format text|tsv] [--only KIND,...] [--ignore KIND,...]",
     "Lists the facts of the database in DATADIR that cannot all be true\n"
     "      (error), that are unlikely (warning) or worth a look (note), one finding\n"
     "      a line, sorted by person number: the persons, the severity and kind, and\n"
     "      the facts with their dates as stored. A date counts as every day it may\n"
     "      mean (circa and (?) N years either side, roughly M, ranges, dual years);\n"
     "      a text date is compared with nothing. --only and --ignore take kinds or\n"
     "      error, warning, note (man kscrutil lists the kinds). The thresholds, in\n"
     "      years unless said: --mother-min 12, --mother-max 55, --father-min 14,\n"
     "      --father-max 80, --father-death 10 (months), --marriage-min 14,\n"
     "      --life-max 110, --christening-max 10, --birth-gap 9 (months),\n"
     "      --duplicate-years 2, --circa 5 (N), --roughly 10 (M). The database is\n"
     "      only read, as by report. --format tsv gives tab-separated columns. Exit\n"
     "      status 1 when an error is listed or the database cannot be read.",
     RunCheck},
    {"recover", "recover DATADIR",
     "Brings back the database in DATADIR after a damage that KSCRIB or verify\n"
     "      reported: first copies its files into DATADIR/SAVED-YYYYMMDD-HHMM (and\n"
     "      stops if that fails), then rebuilds each data file's header and free list\n"
     "      from its records, drops references to records not in use, makes missing\n"
     "      files anew and rebuilds all eight index files. Every change is listed on\n"
     "      standard output and in DATADIR/RECOVER.LOG; the checks of verify follow.\n"
     "      Exit status 0 only when they pass. KSCRIB must not have the database\n"
     "      open.",
     RunRecover},
};

// Takes the stream from its caller: Run passes out when help was asked for and err after a
// mistake. Commands appear in the order of kCommands.
void Usage(std::ostream& s) {
  s << "Usage: kscrutil COMMAND [ARGUMENTS]\n"
       "The installation utility of THE KINSCRIBE.\n\nCommands:\n";
  for (const Command& c : kCommands) s << "  " << c.usage << "\n      " << c.summary << "\n";
  s << "  --help\n      Shows this text.\n  --version\n      Shows the version.\n";
}

// Prints nothing for a name that is not in the table; Run passes only names it has just found
// there.
void CommandHelp(std::string_view name, std::ostream& out) {
  for (const Command& c : kCommands)
    if (name == c.name) out << "Usage: kscrutil " << c.usage << "\n      " << c.summary << "\n";
}

}  // namespace

// The entry point. Help and version are settled before the table is searched, so a command named
// "help" in kCommands would never be reached.
int Run(const Args& args, platform::FileSystem& fs, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    Usage(err);
    return kUsageError;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    Usage(out);
    return kExitOk;
  }
  if (name == "--version") {
    out << platform::VersionLine({"kscrutil", platform::kKscribVersion, ""}) << "\n";
    return kExitOk;
  }
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    // Safe to start at begin() + 1, since an empty args returned above. For "verify data" rest is
    // {data}.
    const Args rest(args.begin() + 1, args.end());
    // Every command answers --help (or -h) with its own usage, whatever else is given.
    if (AsksForHelp(rest)) {
      CommandHelp(c.name, out);
      return kExitOk;
    }
    return c.run(rest, fs, out, err);
  }
  // Only the wording differs between the two branches; a lone "-" is called a command. Both go on
  // to the full usage text on err.
  if (name.size() > 1 && name[0] == '-') {
    err << "kscrutil: unknown option '" << name << "'\n\n";
  } else {
    err << "kscrutil: unknown command " << name << "\n\n";
  }
  Usage(err);
  return kUsageError;
}

}  // namespace kscrutil

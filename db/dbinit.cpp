// quorvel-dbinit: creates the schema on an ODBC data source or a SQLite file and registers
// a workstation, so that the program can start on a fresh database; with --import it then
// loads a folder of CSV files, one per table.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/import.h"
#include "db/progress.h"
#include "db/schema.h"

namespace {

int usage() {
  std::cerr << "usage: quorvel-dbinit [--dsn NAME [--user USER] [--password-env VAR] [--schema NAME]\n"
               "                      | --sqlite PATH] [--workstation NAME] [--import FOLDER]\n"
               "Without --dsn or --sqlite the embedded SQLite database of this user is used.\n"
               "--import loads FOLDER/TABLE.csv for each table (a header row of column names,\n"
               "UTF-8, RFC 4180): rows are inserted, or updated by the table's key; all or nothing.\n";
  return 2;
}

std::string hostWorkstation() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return db::fit("", 10);
  return db::fit(host, 10);
}

// A line on the standard output, whole, from whichever thread says it.
void say(const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::cout << line << std::endl;
}

// Runs a work on a thread of its own, so that a step that lasts says, once a second, what it
// does and how far it is, even while one statement runs.
template <class Work>
auto withProgress(Work work) {
  db::ProgressBoard board(std::chrono::seconds(1), std::chrono::seconds(1));
  auto running = std::async(std::launch::async, [&] { return work(board.reporter()); });
  while (running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
    if (auto shown = board.due()) say("quorvel-dbinit: " + db::progressLine(*shown));
  return running.get();
}

}  // namespace

int main(int argc, char** argv) {
  std::string dsn, user, passwordVar, schemaName, sqlite, workstation, folder;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = arg == "--dsn"            ? value(dsn)
              : arg == "--user"         ? value(user)
              : arg == "--password-env" ? value(passwordVar)
              : arg == "--schema"       ? value(schemaName)
              : arg == "--sqlite"       ? value(sqlite)
              : arg == "--workstation"  ? value(workstation)
              : arg == "--import"       ? value(folder)
                                        : false;
    if (!ok) return usage();
  }
  if (!dsn.empty() && !sqlite.empty()) return usage();

  db::ConnectionSettings settings;
  std::string where;
  if (!dsn.empty()) {
    settings.dataSource = dsn;
    settings.user = user;
    // Taken from the environment so that it never shows in a process listing.
    if (!passwordVar.empty()) {
      const char* password = std::getenv(passwordVar.c_str());
      if (!password) {
        std::cerr << "quorvel-dbinit: environment variable " << passwordVar << " is not set\n";
        return 2;
      }
      settings.password = password;
    }
    settings.searchPath = schemaName;
    where = "data source " + dsn;
  } else {
    // An existing file is made the owner's alone as the program makes its own at start; of a
    // path given, not its folder, which may be anyone's.
    const bool given = !sqlite.empty();
    if (!given) sqlite = db::embeddedDatabasePath();
    else db::createOwnerOnly(sqlite);
    for (const std::string& path : given ? db::restrictFileToOwner(sqlite) : db::restrictToOwner(sqlite))
      std::cout << "quorvel-dbinit: " << path << ": permisos restringidos al usuario\n";
    settings = db::embeddedSettings(sqlite);
    where = sqlite;
  }
  if (workstation.empty()) workstation = hostWorkstation();

  db::Status status;
  auto connection = db::Connection::open(settings, status);
  if (!connection) {
    std::cerr << "quorvel-dbinit: cannot connect to " << where << ": " << db::errorText(status) << "\n";
    return 1;
  }
  std::vector<std::string> kept, notes;
  status = withProgress([&](const db::ProgressReport& progress) {
    return db::prepareDatabase(*connection, workstation, &kept, &notes, progress);
  });
  if (!status.ok()) {
    std::cerr << "quorvel-dbinit: " << where << ": " << db::errorText(status) << "\n";
    return 1;
  }
  for (const std::string& text : notes) std::cout << "quorvel-dbinit: " << where << ": " << text << "\n";
  // The rest is done; these columns and keys wait for their rows to be corrected and a new run.
  for (const std::string& text : kept) std::cerr << "quorvel-dbinit: " << where << ": " << text << "\n";
  if (!kept.empty()) return 3;
  std::cout << "Schema ready in " << where << "; workstation '" << db::rtrim(workstation)
            << "' registered.\n";
  if (folder.empty()) return 0;

  std::vector<db::CsvFile> files;
  std::string error;
  if (!db::readCsvFolder(folder, files, error)) {
    std::cerr << "quorvel-dbinit: " << error << "\n";
    return 1;
  }
  // A long load says once a second which file it checks or which table it writes, and its
  // rows read and written so far.
  auto loaded = withProgress([&](const db::ProgressReport& progress) {
    return db::loadCsv(*connection, files, db::LoadMode::Upsert, db::Date::today(), db::schema(),
                       [&](const db::TableLoad& t) {
                         say(t.table + ": " + std::to_string(t.read) + (t.read == 1 ? " fila leída, " : " filas leídas, ") +
                             std::to_string(t.written) + (t.written == 1 ? " escrita" : " escritas"));
                       },
                       progress);
  });
  if (!loaded.ok()) {
    std::cerr << loaded.error << "\nNo se cargó ninguna fila.\n";
    return 1;
  }
  std::cout << files.size() << (files.size() == 1 ? " archivo cargado" : " archivos cargados") << " de " << folder
            << ".\n";
  return 0;
}

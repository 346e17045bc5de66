// quorvel-dbinit: creates the schema on an ODBC data source or a SQLite file and registers
// a workstation, so that the program can start on a fresh database; with --import it then
// loads a folder of CSV files, one per table.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/driverlogs.h"
#include "db/import.h"
#include "db/progress.h"
#include "db/schema.h"

namespace {

constexpr const char* kUsage =
    "uso: quorvel-dbinit [--dsn NOMBRE [--user USUARIO] [--password-env VARIABLE] [--schema NOMBRE]\n"
    "                    | --sqlite RUTA] [--workstation NOMBRE] [--import CARPETA]\n"
    "Sin --dsn ni --sqlite se usa la base de datos SQLite de este usuario.\n"
    "La contraseña del servidor se toma de la variable de entorno que nombra --password-env\n"
    "(quorvel-dbinit no lee quorvel.conf).\n"
    "--import carga CARPETA/TABLA.csv en cada tabla (una fila de encabezado con los nombres\n"
    "de las columnas, UTF-8, RFC 4180): cada fila se inserta, o se actualiza por la clave de\n"
    "la tabla; todas o ninguna.\n";

// A command line the tool cannot take: what is wrong with it, then how it is written.
int usage(const std::string& fault) {
  std::cerr << "quorvel-dbinit: " << fault << "\n" << kUsage;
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

// Runs a work on a thread of its own, so that each step that lasts half a second says what it
// does and how far it is, and then again once a second, even while one statement runs; a
// count said is followed to the one its step ended at.
template <class Work>
auto withProgress(Work work) {
  db::ProgressBoard board(std::chrono::milliseconds(500), std::chrono::seconds(1));
  auto running = std::async(std::launch::async, [&] { return work(board.reporter()); });
  while (running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
    if (auto shown = board.due()) say("quorvel-dbinit: " + db::progressLine(*shown));
  if (auto end = board.ended()) say("quorvel-dbinit: " + db::progressLine(*end));
  return running.get();
}

// Why the connection failed, in the tool's words, with the driver's own.
std::string connectionFailure(const std::string& dsn, const std::string& where, bool passwordGiven,
                              const db::Status& status) {
  if (!dsn.empty() && status.sqlstate == "IM002")
    return "no hay ningún " + where + " en ~/.odbc.ini ni en /etc/odbc.ini (ni en el archivo que nombre ODBCINI): " +
           db::errorText(status);
  if (dsn.empty()) return "no se pudo abrir " + where + ": " + db::errorText(status);
  // The password the program takes from quorvel.conf is not this tool's: it must be named.
  return "no se pudo conectar con el " + where + ": " + db::errorText(status) +
         (passwordGiven ? ""
                        : "\nquorvel-dbinit: no se dio contraseña; si el servidor la pide, désela con "
                          "--password-env VARIABLE (quorvel-dbinit no lee quorvel.conf)");
}

// How many characters of a workstation's name are stored.
std::size_t workstationWidth() {
  return static_cast<std::size_t>(db::schema().table("LOGIN")->column("LogiWkSt")->spec.width);
}

}  // namespace

int main(int argc, char** argv) {
  db::quietDriverLogs();
  std::string dsn, user, passwordVar, schemaName, sqlite, workstation, folder;
  bool namedWorkstation = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    std::string* into = arg == "--dsn"            ? &dsn
                        : arg == "--user"         ? &user
                        : arg == "--password-env" ? &passwordVar
                        : arg == "--schema"       ? &schemaName
                        : arg == "--sqlite"       ? &sqlite
                        : arg == "--workstation"  ? &workstation
                        : arg == "--import"       ? &folder
                                                  : nullptr;
    if (!into) return usage("opción desconocida: " + arg);
    if (i + 1 >= argc) return usage("falta el valor de " + arg);
    *into = argv[++i];
    namedWorkstation = namedWorkstation || into == &workstation;
  }
  if (!dsn.empty() && !sqlite.empty()) return usage("--dsn y --sqlite no se dan juntas");
  // A blank name registers nothing, which the tool would otherwise report as registered.
  if (namedWorkstation && db::rtrim(workstation).empty()) return usage("--workstation sin nombre");

  db::ConnectionSettings settings;
  std::string where;
  if (!dsn.empty()) {
    settings.dataSource = dsn;
    settings.user = user;
    // Taken from the environment so that it never shows in a process listing.
    if (!passwordVar.empty()) {
      const char* password = std::getenv(passwordVar.c_str());
      if (!password) {
        std::cerr << "quorvel-dbinit: la variable de entorno " << passwordVar << " no está definida\n";
        return 2;
      }
      settings.password = password;
    }
    settings.searchPath = schemaName;
    where = "origen de datos " + dsn;
  } else {
    // An existing file is made the owner's alone as the program makes its own at start; of a
    // path given, not its folder, which may be anyone's.
    const bool given = !sqlite.empty();
    if (given && std::filesystem::is_directory(sqlite)) {
      std::cerr << "quorvel-dbinit: " << sqlite << " es una carpeta: --sqlite pide la ruta del archivo de la base de "
                                                  "datos (" << (std::filesystem::path(sqlite) / "quorvel.db").string()
                << ", por ejemplo)\n";
      return 2;
    }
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
    std::cerr << "quorvel-dbinit: " << connectionFailure(dsn, where, !passwordVar.empty(), status) << "\n";
    return 1;
  }
  std::vector<std::string> kept, notes;
  status = withProgress([&](const db::ProgressReport& progress) {
    return db::prepareDatabase(*connection, workstation, &kept, &notes, progress);
  });
  if (!status.ok()) {
    std::cerr << "quorvel-dbinit: " << where << ": " << db::errorText(status) << "\n";
    // The server's words ("no schema has been selected to create in") do not say which.
    if (!schemaName.empty() && status.sqlstate == "3F000")
      std::cerr << "quorvel-dbinit: no existe el esquema " << schemaName
                << " en la base de datos: créelo antes (CREATE SCHEMA) o no dé --schema\n";
    return 1;
  }
  for (const std::string& text : notes) std::cout << "quorvel-dbinit: " << where << ": " << text << "\n";
  // The rest is done; these columns and keys wait for their rows to be corrected and a new run.
  for (const std::string& text : kept) std::cerr << "quorvel-dbinit: " << where << ": " << text << "\n";
  if (!kept.empty()) return 3;
  // Said as it is stored, a longer name cut to the column's width.
  const std::string stored(db::rtrim(db::fit(workstation, workstationWidth())));
  say("quorvel-dbinit: Esquema listo en " + std::string(dsn.empty() ? "" : "el ") + where + "; estación de trabajo '" +
      stored + "' registrada" +
      (stored == db::rtrim(workstation)
           ? std::string(".")
           : " (se guardan sus primeros " + std::to_string(workstationWidth()) + " caracteres)."));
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
                       [&](const db::TableLoad& t) { say(db::loadedLine(t)); },
                       progress);
  });
  if (!loaded.ok()) {
    std::cerr << loaded.error << "\nNo se cargó ninguna fila.\n";
    return 1;
  }
  std::cout << db::formatCount(static_cast<std::int64_t>(files.size()))
            << (files.size() == 1 ? " archivo cargado" : " archivos cargados") << " de " << folder << ".\n";
  return 0;
}

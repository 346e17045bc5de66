#pragma once
// Another workstation holding rows, as its open screen does: the rows a query reads, read
// for update on a second connection (on SQLite its write transaction holds the whole file)
// and kept until that connection commits.
#include <string>
#include <vector>

#include "db/connection.h"

namespace testsupport {

// Tries to hold the rows: ok, or kLocked when someone else holds them.
db::Status tryHold(db::Connection& other, const std::string& sql, const std::vector<db::Value>& params = {});
// Holds the rows; fails the test when they cannot be held.
void holdRows(db::Connection& other, const std::string& sql, const std::vector<db::Value>& params = {});
// Whether the rows are held by someone else now: a try that lets go at once (it commits).
bool heldElsewhere(db::Connection& other, const std::string& sql, const std::vector<db::Value>& params = {});

}  // namespace testsupport

#pragma once
// Colour code proposals that do not clash between workstations. SPRF row 0 serialises the
// proposals; each workstation keeps its one reservation in the slot of its LOGIN row
// (WkstDTip, WkstDNro, WksSeNr). Both procedures commit the connection they run on.
#include <cstdint>
#include <string>
#include <string_view>

namespace db {
class Connection;
}

namespace catalogues {

// The highest colour code: the code column and its field hold four digits.
inline constexpr std::int64_t kHighestColour = 9999;

// Proposes the next free colour code above SPRF's SprfColrUl, past the codes that other
// workstations hold reserved and the codes in COLOR, reserves it for the workstation and
// commits; the proposal comes back in code. Without SPRF row 0 (or with no free code up to
// kHighestColour) code comes back as passed and the workstation's colour reservation is
// cleared. The workstation is its LOGIN key (cut or padded to 10 characters).
void psumcolor(db::Connection& connection, std::string_view workstation, std::int64_t& code);
// On the default connection, for this workstation.
void psumcolor(std::int64_t& code);

// Writes (type, number, now) into the workstation's reservation slot and commits; a
// workstation without a LOGIN row writes nothing.
void preservar(db::Connection& connection, std::string_view workstation, std::string_view type,
               std::int64_t number);
void preservar(const std::string& type, std::int64_t number);

// The slot's time stamp: "dd/mm/yyyy hh:mm:ss" in local time.
std::string reservationStamp();

// Makes psumcolor (code) and preservar (type, number) callable by name.
void registerReservation();

}  // namespace catalogues

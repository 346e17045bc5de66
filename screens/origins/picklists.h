#pragma once
// The origin and group pick lists, callable by name once registered.
namespace screens {
void registerWselorig();  // "wselorig": origin number by reference
void registerWselgrup();  // "wselgrup": group code by reference
}  // namespace screens

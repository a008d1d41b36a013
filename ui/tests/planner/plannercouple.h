// The returns both planner UI test files start from, as qbl driver commands.
#pragma once

namespace qbl::plannertest {

// A couple: the taxpayer born in 1950 with a pension of 40,000 (20,000 can be
// split), the spouse with wages of 10,000.
inline const char* const kPensionCouple =
    "set ID first_name Ann\nset ID last_name Lee\nset ID married X\nset ID DOB_year 1950\nset ID DOB_month 1\n"
    "set ID DOB_day 5\nset ID dec31_province ON\n"
    "joint\nperson 1\nset ID first_name Bob\nset ID last_name Lee\nset ID married X\nset ID DOB_year 1962\n"
    "set ID DOB_month 2\nset ID DOB_day 6\nset ID dec31_province ON\n"
    "add T4\nset T4 box14 10000\nperson 0\nadd T4A\nset T4A box016 40000\nadd T1032\n";

}  // namespace qbl::plannertest

#pragma once
// Reads numbers back out of tirlan-batch's JSON, enough for the tests.

#include <string>
#include <vector>

// The array after the first "key": at or after `from` (which may name an object
// key to search inside, e.g. "MAOF").
std::vector<double> JsonArray(const std::string& json, const std::string& key, const std::string& from = {});

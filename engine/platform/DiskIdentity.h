#pragma once

#include <cstdint>
#include <string>

/// Which disk `path` lies on: the same number for two paths on one disk (partitions of one
/// disk answer for the disk), different numbers for different disks, 0 when it cannot be told
/// (no such path). Two roots with different numbers are read through queues of their own.
std::uint64_t DiskOf(const std::string& path);

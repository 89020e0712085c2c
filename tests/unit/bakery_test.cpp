#include "CBakery.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
const std::vector<std::string> Names = {"zeta.txt", "folder/alpha.txt", "mid.bin"};

//! Bakes three small files, in an order that is not alphabetical, into PATH with TZ set to ZONE, and
//! returns the archive's bytes.
std::vector<char> bakeIn(const char* zone, const std::string& path)
{
	setenv("TZ", zone, 1);
	tzset();
	CBakery bakery;
	for (const std::string& name : Names)
		bakery.addFile(name, std::vector<unsigned char>(name.begin(), name.end()));
	EXPECT_TRUE(bakery.writeZip(path));
	std::ifstream file(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(file), {}};
}
}

TEST(BakeryTest, TheArchiveIsTheSameInEveryTimeZone)
{
	const std::string path = ::testing::TempDir() + "kestrova-" + std::to_string(getpid()) + "-bakery.zip";
	const std::vector<char> inUtc = bakeIn("UTC0", path);
	ASSERT_FALSE(inUtc.empty());
	// The zones at both ends of the day: a stamp taken through local time moves by a day between them.
	for (const char* zone : {"<+14>-14", "<-12>12", "CET-1CEST,M3.5.0,M10.5.0/3"})
		EXPECT_TRUE(bakeIn(zone, path) == inUtc) << zone;

	// In the order added, each a plain file readable by all, stamped 2026-01-01 12:00 UTC.
	setenv("TZ", "UTC0", 1);
	tzset();
	zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
	ASSERT_NE(archive, nullptr);
	ASSERT_EQ(zip_get_num_entries(archive, 0), zip_int64_t(Names.size()));
	for (zip_uint64_t i = 0; i < Names.size(); ++i)
	{
		zip_stat_t stat;
		ASSERT_EQ(zip_stat_index(archive, i, 0, &stat), 0);
		EXPECT_EQ(stat.name, Names[i]);
		EXPECT_EQ(stat.mtime, time_t(1767268800)) << stat.name;
		zip_uint8_t system = 0;
		zip_uint32_t attributes = 0;
		ASSERT_EQ(zip_file_get_external_attributes(archive, i, 0, &system, &attributes), 0);
		EXPECT_EQ(system, ZIP_OPSYS_UNIX);
		EXPECT_EQ(attributes >> 16, 0100644u) << stat.name;
	}
	zip_discard(archive);
	unsetenv("TZ");
	tzset();
	std::remove(path.c_str());
}

#include "CStopSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

// Each case runs in a child process of its own: a caught signal stays caught for the rest of a process.
namespace
{
const struct
{
	int Signal;
	const char* Name;
} StopSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

// Catches SIGNAL, says so on stderr, then ends the process by it.
void catchAndEnd(int signal)
{
	CStopSignals::install();
	std::raise(signal);
	if (CStopSignals::received())
		std::fputs("caught\n", stderr);
	CStopSignals::endByReceived();
	std::exit(0);
}

// Tells by the exit code whether SIGNAL, which the caller had the process ignore, got through.
void ignoreAndRaise(int signal)
{
	std::signal(signal, SIG_IGN);
	CStopSignals::install();
	std::raise(signal);
	CStopSignals::endByReceived();
	std::exit(CStopSignals::received() ? 1 : 0);
}
}

TEST(StopSignalsDeathTest, EachSignalIsCaughtThenEndsTheProcessAsItsOwn)
{
	for (const auto& s : StopSignals)
	{
		SCOPED_TRACE(s.Name);
		EXPECT_EXIT(catchAndEnd(s.Signal), ::testing::KilledBySignal(s.Signal), "caught");
	}
}

TEST(StopSignalsDeathTest, SignalsIgnoredAtStartStayIgnored)
{
	for (const auto& s : StopSignals)
	{
		SCOPED_TRACE(s.Name);
		EXPECT_EXIT(ignoreAndRaise(s.Signal), ::testing::ExitedWithCode(0), "");
	}
}

TEST(StopSignals, WithoutASignalTheProcessGoesOn)
{
	CStopSignals::install();
	EXPECT_FALSE(CStopSignals::received());
	CStopSignals::endByReceived();
	SUCCEED() << "endByReceived returned";
}

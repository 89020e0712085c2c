#include "CStopSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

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

void sayRestored()
{
	std::fputs("restored\n", stderr);
}

// Catches SIGNAL and then never looks for it again, as a main thread held up in a loader.
void catchAndHang(int signal)
{
	CStopSignals::install(&sayRestored);
	std::raise(signal);
	for (;;)
		pause();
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

// The watchdog restores what the caller gave it and ends the process by the signal.
TEST(StopSignalsDeathTest, AMainThreadThatNeverLooksIsEndedByTheSignal)
{
	for (const auto& s : StopSignals)
	{
		SCOPED_TRACE(s.Name);
		EXPECT_EXIT(catchAndHang(s.Signal), ::testing::KilledBySignal(s.Signal), "restored");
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

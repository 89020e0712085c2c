#pragma once

#include <csignal>

//! Ctrl+C, a kill and the end of the session (SIGINT, SIGTERM, SIGHUP) end the menu or the demo the way its
//! close box does, so that the engine gives the display its video mode back; only then does the process end
//! by the signal, for the shell to see.
class CStopSignals
{
public:
	//! Catches the three signals from now on, except those the caller had the process ignore (nohup, or a
	//! shell starting it in the background): that wish is kept.
	static void install()
	{
		struct sigaction action = {};
		action.sa_handler = &onSignal;
		sigemptyset(&action.sa_mask);
		for (int signal : Signals)
		{
			struct sigaction inherited = {};
			if (sigaction(signal, 0, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
				sigaction(signal, &action, 0);
		}
	}

	//! Tells the menu's and the demo's loops to end.
	static bool received() { return Received != 0; }

	//! Ends the process by the signal received, with the signal's default action; returns when none came.
	static void endByReceived()
	{
		const int signal = Received;
		if (!signal)
			return;
		std::signal(signal, SIG_DFL);
		std::raise(signal);
	}

private:
	static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

	// Only a flag: nothing else is safe inside a signal handler.
	static void onSignal(int signal) { Received = signal; }

	static inline volatile std::sig_atomic_t Received = 0;
};

#pragma once
// The environment children start with. Velto sets some variables for itself alone (with no display it runs
// Qt offscreen); scripts and applications it starts must see the user's environment, not those. Any thread;
// set variables before other threads start reading the environment.

#include <string>
#include <vector>

namespace velto::ChildEnvironment {

// Sets the variable for this process; children get what it was before (or nothing, if it was unset).
void setForThisProcess(const std::string& name, const std::string& value);

// This process's environment as "NAME=value" texts, with every variable set through setForThisProcess
// put back as it was.
std::vector<std::string> forChild();

} // namespace velto::ChildEnvironment

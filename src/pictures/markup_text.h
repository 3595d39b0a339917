// Text made safe inside XML and HTML markup, for the SVG pictures and the run's page.
#pragma once

#include <string>

// The characters that could end or open markup (& < > " ') as entities, in text and in
// attribute values alike; every other byte as it stands.
std::string MarkupEscaped(const std::string& text);

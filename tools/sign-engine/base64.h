#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Standard Base64 with padding, as the host decodes it.
std::string base64(const std::uint8_t* bytes, std::size_t size);

/*
 * Encodes bytes in groups of three as four characters each, taking six bits at a time from the top
 * of a 24-bit number.
 */
#include "sign-engine/base64.h"

std::string base64(const std::uint8_t* bytes, std::size_t size)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        // One last byte 0x4D gives the group 0x4D0000 and so "TQ=="; missing bytes count as zero.
        const std::size_t left = size - i;
        const std::uint32_t group = std::uint32_t(bytes[i]) << 16 | (left > 1 ? std::uint32_t(bytes[i + 1]) << 8 : 0)
            | (left > 2 ? std::uint32_t(bytes[i + 2]) : 0);
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += left > 1 ? alphabet[group >> 6 & 63] : '=';
        text += left > 2 ? alphabet[group & 63] : '=';
    }
    return text;
}

#pragma once
/// A sound clip stand-in: a name, a length in seconds (0 when unknown: a source then plays it until stopped)
/// and, for a clip made from downloaded data, its bytes.
#include <memory>
#include <string>

namespace Engine {

class AudioClip {
public:
    AudioClip(std::string name, float length, std::string bytes = {})
        : m_Name(std::move(name)), m_Length(length), m_Bytes(std::move(bytes)) {}

    /// A clip of RIFF/WAVE bytes, its length read from the header (byte rate and data chunk); a clip of
    /// length 0 when the header is not one.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string bytes);

    const std::string& name() const { return m_Name; }
    float length() const { return m_Length; }
    const std::string& bytes() const { return m_Bytes; }

private:
    std::string m_Name;
    float m_Length;
    std::string m_Bytes;
};

}  // namespace Engine

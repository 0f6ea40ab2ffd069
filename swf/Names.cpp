/*
 * Maps action and tag codes to the identifiers of their enumerators, spelled by the preprocessor
 * so that text and enumerator cannot drift apart. A null return means the code has no name, and
 * callers must test for it before building a string. The pointers refer to string literals and
 * stay valid for the whole run.
 */
#include "swf/Action.h"
#include "swf/Tags.h"

namespace swf {

// Cases are generated from SWF_ACTIONS, so an entry added there is named here with no further
// edit.
const char* action_name(ActionCode code) {
    switch (code) {
#define SWF_ACTION_NAME(name, value, payload, doc)                                                 \
    case ActionCode::name:                                                                         \
        return #name;
        SWF_ACTIONS(SWF_ACTION_NAME)
#undef SWF_ACTION_NAME
    }
    return nullptr;
}

// Known means listed in SWF_ACTIONS; the cast lets any byte be tried.
bool is_known_action(uint8_t code) {
    return action_name(static_cast<ActionCode>(code)) != nullptr;
}

// This list is kept by hand: a tag code left out yields null. A name does not imply a parsed body;
// Protect has one, yet its body is kept as raw bytes.
const char* tag_name(uint16_t code) {
    switch (static_cast<TagCode>(code)) {
#define SWF_TAG_NAME(n)                                                                            \
    case TagCode::n:                                                                               \
        return #n;
        SWF_TAG_NAME(End)
        SWF_TAG_NAME(ShowFrame)
        SWF_TAG_NAME(DefineShape)
        SWF_TAG_NAME(PlaceObject)
        SWF_TAG_NAME(RemoveObject)
        SWF_TAG_NAME(DefineBits)
        SWF_TAG_NAME(DefineButton)
        SWF_TAG_NAME(JPEGTables)
        SWF_TAG_NAME(SetBackgroundColor)
        SWF_TAG_NAME(DefineFont)
        SWF_TAG_NAME(DefineText)
        SWF_TAG_NAME(DoAction)
        SWF_TAG_NAME(DefineFontInfo)
        SWF_TAG_NAME(DefineSound)
        SWF_TAG_NAME(StartSound)
        SWF_TAG_NAME(DefineButtonSound)
        SWF_TAG_NAME(SoundStreamHead)
        SWF_TAG_NAME(SoundStreamBlock)
        SWF_TAG_NAME(DefineBitsLossless)
        SWF_TAG_NAME(DefineBitsJPEG2)
        SWF_TAG_NAME(DefineShape2)
        SWF_TAG_NAME(DefineButtonCxform)
        SWF_TAG_NAME(Protect)
        SWF_TAG_NAME(PlaceObject2)
        SWF_TAG_NAME(RemoveObject2)
        SWF_TAG_NAME(DefineShape3)
        SWF_TAG_NAME(DefineText2)
        SWF_TAG_NAME(DefineButton2)
        SWF_TAG_NAME(DefineBitsJPEG3)
        SWF_TAG_NAME(DefineBitsLossless2)
        SWF_TAG_NAME(DefineEditText)
        SWF_TAG_NAME(DefineSprite)
        SWF_TAG_NAME(FrameLabel)
        SWF_TAG_NAME(SoundStreamHead2)
        SWF_TAG_NAME(DefineMorphShape)
        SWF_TAG_NAME(DefineFont2)
        SWF_TAG_NAME(ExportAssets)
        SWF_TAG_NAME(ImportAssets)
        SWF_TAG_NAME(EnableDebugger)
        SWF_TAG_NAME(DoInitAction)
        SWF_TAG_NAME(DefineVideoStream)
        SWF_TAG_NAME(VideoFrame)
        SWF_TAG_NAME(DefineFontInfo2)
        SWF_TAG_NAME(EnableDebugger2)
#undef SWF_TAG_NAME
    }
    return nullptr;
}

} // namespace swf

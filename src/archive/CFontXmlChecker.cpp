#include "CFontXmlChecker.h"

namespace
{
//! The reader's text: the file's bytes and the four zeros it adds; reading past them fails the walk.
class CXmlText
{
public:
	explicit CXmlText(const std::vector<unsigned char>& data, std::size_t begin) :
		Data(data), Begin(begin), Failed(false)
	{
	}

	unsigned at(std::size_t i)
	{
		const std::size_t index = Begin + i;
		if (index < Data.size())
			return Data[index];
		if (index >= Data.size() + 4)
			Failed = true;
		return 0;
	}

	bool failed() const { return Failed; }

private:
	const std::vector<unsigned char>& Data;
	std::size_t Begin;
	bool Failed;
};

bool isWhiteSpace(unsigned c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

//! Walks the scans of one node after its '<'. Returns false where the reader would leave its text or
//! allocate a string of negative length.
bool walkNode(CXmlText& text, std::size_t& p)
{
	const unsigned kind = text.at(p);
	if (kind == '/' || kind == '?')
	{
		while (text.at(p) != '>' && !text.failed())
			++p;
		++p;
		return !text.failed();
	}
	if (kind == '!')
	{
		if (text.at(p + 1) == '[')
		{
			// CDATA: eight characters are skipped, then the text runs to "]]>".
			int count = 0;
			while (text.at(p) && count < 8)
			{
				++p;
				++count;
			}
			if (!text.at(p))
				return true;
			const std::size_t begin = p;
			while (text.at(p))
			{
				if (text.at(p) == '>' && text.at(p - 1) == ']' && text.at(p - 2) == ']')
					return p - 2 >= begin && (++p, true);
				++p;
			}
			return true;
		}
		// A comment: '<' and '>' nest; the text inside must not be shorter than its markers.
		++p;
		const std::size_t begin = p;
		int depth = 1;
		while (depth && !text.failed())
		{
			if (text.at(p) == '>')
				--depth;
			else if (text.at(p) == '<')
				++depth;
			++p;
		}
		return !text.failed() && p >= begin + 5;
	}
	// An opening element: its name, then attributes up to '>'.
	while (text.at(p) != '>' && !isWhiteSpace(text.at(p)) && !text.failed())
		++p;
	while (text.at(p) != '>' && !text.failed())
	{
		if (isWhiteSpace(text.at(p)))
			++p;
		else if (text.at(p) != '/')
		{
			while (!isWhiteSpace(text.at(p)) && text.at(p) != '=' && !text.failed())
				++p;
			++p;
			while (text.at(p) != '"' && text.at(p) != '\'' && text.at(p))
				++p;
			if (!text.at(p))
				return !text.failed();
			const unsigned quote = text.at(p++);
			while (text.at(p) != quote && text.at(p))
				++p;
			if (!text.at(p))
				return !text.failed();
			++p;
		}
		else
		{
			++p;
			break;
		}
	}
	if (text.failed())
		return false;
	++p;
	return true;
}

//! Whether the GUI environment takes the text for an XML bitmap font: it reads up to the first element
//! named font, and loads the text as a font description when that element's type is bitmap.
bool isXmlBitmapFont(const std::vector<unsigned char>& data, irr::io::IFileSystem* fileSystem)
{
	using namespace irr;
	io::IReadFile* file = fileSystem->createMemoryReadFile(const_cast<unsigned char*>(data.data()), s32(data.size()),
		"font check", false);
	io::IXMLReader* xml = fileSystem->createXMLReader(file);
	file->drop();
	if (!xml)
		return false;
	bool bitmap = false;
	bool found = false;
	while (!found && xml->read())
		if (xml->getNodeType() == io::EXN_ELEMENT && core::stringw(L"font") == xml->getNodeName())
		{
			found = true;
			bitmap = core::stringw(L"bitmap") == xml->getAttributeValue(L"type");
		}
	xml->drop();
	return bitmap;
}
}

bool CFontXmlChecker::check(const std::vector<unsigned char>& data, irr::io::IFileSystem* fileSystem)
{
	// Text with a UTF-16 or UTF-32 byte order mark is read in wider characters: no picture starts so.
	if (data.size() >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
		return false;
	if (data.size() >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0xFE && data[3] == 0xFF)
		return false;
	const bool utf8 = data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
	CXmlText text(data, utf8 ? 3 : 0);
	const std::size_t length = data.size() - (utf8 ? 3 : 0);
	std::size_t p = 0;
	// The reader reads on while it is inside its text and not at a zero.
	while (p < length + 3 && text.at(p) != 0)
	{
		while (text.at(p) != '<' && text.at(p))
			++p;
		if (!text.at(p))
			break;
		++p;
		if (!walkNode(text, p))
			return false;
	}
	// The walk kept the reader inside its text: the engine's own reader can tell safely what it makes of it.
	return !text.failed() && !isXmlBitmapFont(data, fileSystem);
}

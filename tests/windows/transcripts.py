"""The redirected runs of tessarin.exe: what is typed after the program's name
at the command prompt, the environment, the answers piped in, and the exit
status. Each case's expected output is transcripts/<name>.txt, written with
CR LF line ends as the platform's text files have them."""

from dataclasses import dataclass, field

CODE = {"TARVIK": "519067134"}
DIALOGUE = "ff\n16\n10\n"


@dataclass
class Case:
    name: str
    input: str = ""
    tail: str = ""  # after "tessarin.exe", exactly as typed
    env: dict = field(default_factory=dict)
    status: int = 0
    # The Linux program's arguments for the same run, when the tail's words
    # are not already them; None when only Windows reads the line this way.
    linux_args: list | None = field(default=None)
    same_on_linux: bool = True

    def linux_arguments(self):
        return self.linux_args if self.linux_args is not None else self.tail.split()


CASES = [
    # The dialogue.
    Case("worked_example", DIALOGUE),
    Case("hex_to_octal", "FF\n16\n8\n"),
    Case("crlf_answers", "ff\r\n16\r\n10\r\n"),
    Case("invalid_numbers_asked_again", "12-3\n\n1A\n11\n10\n"),
    Case("invalid_bases_asked_again", "1A\n10\n+8\n37\n011\n2\n"),
    Case("same_target_asked_again", "7\n016\n16\n010\n"),
    Case("redo_from_start", "1,2\n12\n10\n2\n"),
    Case("quoted_answer_keeps_blanks", '" 1 0 "\n2\n10\n'),
    Case("quoted_comma", '"1,0"\n"12"\n10\n2\n'),
    Case("unquoted_blanks_trimmed", "  12  \n10\n2\n"),
    Case("blanks_separate_digit_groups", "1111 0000\n2\n16\n"),
    Case("leading_zeros_in_decimal", "00F\n16\n10\n"),
    Case("zero_in_any_base", "0\n36\n2\n"),
    Case("long_number_starts_next_item_on_new_line", "1" * 100 + "\n2\n10\n"),
    Case("base_36_to_35_long", "Z" * 300 + "\n36\n35\n"),
    Case("longest_answer_taken", "1" * 32767 + "\n2\n16\n"),
    # The error stops and their statuses.
    Case("end_of_input_at_number", "", status=1),
    Case("end_of_input_at_base", "ff\n", status=1),
    Case("end_of_input_at_target", "ff\n16\n", status=1),
    Case("end_of_input_inside_a_line", "ff\n16", status=1),
    Case("answer_over_text_limit", "1" * 32768 + "\n", status=1),
    # The command tail and the hidden modes.
    Case("no_slash_gives_dialogue", DIALOGUE, tail=" ENCODE"),
    Case("encode_z", "Z\n", tail=" /ENCODE", env=CODE),
    Case("encode_ten", "10\n", tail=" /ENCODE", env=CODE),
    Case("encode_lower_case", "hi\n", tail=" /ENCODE", env=CODE),
    Case("encode_asks_again", "\n-5\nhi\n", tail=" /ENCODE", env=CODE),
    Case("encode_end_of_input", "", tail=" /ENCODE", env=CODE, status=1),
    Case("decode_z", "35\n", tail=" /DECODE", env=CODE),
    Case("decode_1296", "1296\n", tail=" /DECODE", env=CODE),
    Case("decode_630", "630\n", tail=" /DECODE", env=CODE),
    Case("decode_refuses_letters", "1A\n630\n", tail=" /DECODE", env=CODE),
    Case("decode_skips_blanks", "1 296\n", tail=" /DECODE", env=CODE),
    Case("decode_end_of_input", "", tail=" /DECODE", env=CODE, status=1),
    Case("lower_case_option", "Z\n", tail=" /encode", env=CODE),
    Case("blanks_before_slash", tail="   /showcode", env=CODE),
    Case("option_in_two_words", tail=" /en code", env=CODE),
    Case("trailing_blank_is_no_option", tail=" /ENCODE ", env=CODE, linux_args=["/ENCODE "]),
    Case("slash_alone", tail=" /", env=CODE),
    Case("show_code", tail=" /SHOWCODE", env=CODE),
    Case("code_with_blanks_around", tail=" /SHOWCODE", env={"TARVIK": "  519067134  "}),
    Case("code_on_first_line", tail=" /SHOWCODE", env={"TARVIK": "519067134\nmore"}),
    Case("setting_overrides_code", tail=" /SHOWCODE",
         env={"TARVIK": "42", "TESSARIN_ACCESS_CODE": "42"}),
    Case("default_no_longer_opens_with_setting", tail=" /SHOWCODE",
         env={**CODE, "TESSARIN_ACCESS_CODE": "42"}, status=1),
    Case("empty_setting_keeps_default", tail=" /SHOWCODE",
         env={**CODE, "TESSARIN_ACCESS_CODE": ""}),
    Case("code_unset", tail=" /ENCODE", status=1),
    Case("code_wrong", tail=" /ENCODE", env={"TARVIK": "519067135"}, status=1),
    Case("wrong_code_any_option", tail=" /NOTHING", env={"TARVIK": "1"}, status=1),
    Case("blank_code_gives_dialogue", DIALOGUE, tail=" /ENCODE", env={"TARVIK": "   "}),
    Case("empty_code_gives_dialogue", DIALOGUE, tail=" /SHOWCODE", env={"TARVIK": ""}),
    # The tail as typed: a quoted option is not one, since the tail then
    # begins with the quote.
    Case("quoted_option_gives_dialogue", DIALOGUE, tail=' "/SHOWCODE"', env=CODE,
         same_on_linux=False),
]

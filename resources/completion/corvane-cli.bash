# bash completion for corvane-cli: commands, options, and the names the
# program itself lists (game types from Settings.ini, archives, maps), asked
# of corvane-cli with the folder options already on the command line.

_corvane_cli_names() {
    # $1: the view to list (types, archives --no-validate, maps); first column.
    local cur=$2 line
    local -a view
    read -ra view <<<"$1"
    local IFS=$'\n'
    for line in $("${_corvane_cli_run[@]}" "${view[@]}" 2>/dev/null | cut -f1); do
        [[ $line == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$line")")
    done
}

# A folder or file typed as ~/x or ~user/x: the shell expands it only when the
# command runs, so it is expanded here before corvane-cli is asked.
_corvane_cli_expand_tilde() {
    local value=$1 home
    if [[ $value == "~" || $value == "~/"* ]]; then
        value=$HOME${value:1}
    elif [[ $value =~ ^~([A-Za-z0-9._][A-Za-z0-9._-]*)(/.*)?$ ]]; then
        home=$(getent passwd "${BASH_REMATCH[1]}" 2>/dev/null | cut -d: -f6)
        [[ -n $home ]] && value=$home${BASH_REMATCH[2]}
    fi
    printf '%s' "$value"
}

_corvane_cli() {
    local cur prev words cword
    _init_completion || return

    local options="--home --game --maps --cache --archives --wine-prefix --registry --game-folder --yes --permanent --help --version"
    local commands="maps list archives cache log zip-info test-archive map-info delete-map uninstall uninstall-archive receipts rename
        rename-to find-map save-list install delete-archive find-archive settings types locate
        game-folder make-demo compress decompress redirect rotation help"

    case $prev in
        --home | --maps | --cache | --archives | --wine-prefix | --game-folder)
            _filedir -d
            return ;;
        --registry)
            _filedir reg
            return ;;
        --game)
            COMPREPLY=($(compgen -W "ut ut2003 ut2004" -- "$cur"))
            return ;;
    esac

    # The global options given so far, passed on when names are listed, and
    # the command with its position.
    _corvane_cli_run=("${words[0]}")
    local i command="" at=0
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --home | --game | --maps | --cache | --archives | --wine-prefix | --registry | --game-folder)
                _corvane_cli_run+=("${words[i]}" "$(_corvane_cli_expand_tilde "${words[i + 1]}")")
                ((i++)) ;;
            -*) ;;
            *)
                command=${words[i]}
                at=$i
                break ;;
        esac
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$options" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    local n=$((cword - at))  # the argument's place after the command
    case $command in
        maps)
            ((n == 1)) && _corvane_cli_names types "$cur" ;;
        find-map)
            ((n == 2)) && _corvane_cli_names types "$cur" ;;
        rename)
            if [[ ${words[at + 1]} == --all ]]; then
                ((n == 2)) && _corvane_cli_names types "$cur"
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--all" -- "$cur"))
            else
                _corvane_cli_names maps "$cur"
            fi ;;
        delete-map | uninstall | rename-to)
            ((n == 1)) && _corvane_cli_names maps "$cur" ;;
        map-info)
            if [[ $prev == --screenshot ]]; then
                _filedir png
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--screenshot" -- "$cur"))
            else
                _corvane_cli_names maps "$cur"
            fi ;;
        install | delete-archive | zip-info)
            if [[ $cur == -* ]]; then
                [[ $command == install ]] && COMPREPLY=($(compgen -W "--all --dry-run" -- "$cur"))
                [[ $command == delete-archive ]] && COMPREPLY=($(compgen -W "--all" -- "$cur"))
            else
                _corvane_cli_names "archives --no-validate" "$cur"
            fi ;;
        archives)
            COMPREPLY=($(compgen -W "--no-validate" -- "$cur")) ;;
        list)
            _filedir mps ;;
        save-list)
            if ((n == 1)); then
                _filedir mps
            elif ((n == 2)); then
                COMPREPLY=($(compgen -W "all list cache archives" -- "$cur"))
                _corvane_cli_names types "$cur"
            fi ;;
        test-archive)
            _filedir ;;
        compress | decompress)
            if [[ $prev == --to ]]; then
                _filedir -d
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--to" -- "$cur"))
            else
                _filedir
            fi ;;
        redirect)
            if [[ $prev == --to ]]; then
                _filedir -d
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--to" -- "$cur"))
            else
                _corvane_cli_names maps "$cur"
            fi ;;
        rotation)
            if ((n == 1)); then
                _corvane_cli_names types "$cur"
            elif [[ $prev == --from ]]; then
                _filedir mps
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--from --show" -- "$cur"))
            else
                _corvane_cli_names maps "$cur"
            fi ;;
        make-demo)
            _filedir -d ;;
        cache)
            if ((n == 1)); then
                COMPREPLY=($(compgen -W "convert delete remove-converted remove-partial edit" -- "$cur"))
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--all --cache-name --real-name" -- "$cur"))
            fi ;;
        settings)
            COMPREPLY=($(compgen -W "CacheRemove= ListViewStartupLoad= SmartInstall= InstallOlder=
                CacheOverwrite= ValidateArchives= Game=" -- "$cur"))
            compopt -o nospace ;;
        types)
            if ((n == 1)); then
                COMPREPLY=($(compgen -W "add delete" -- "$cur"))
            elif ((n == 2)) && [[ ${words[at + 1]} == delete ]]; then
                _corvane_cli_names types "$cur"
            fi ;;
        help)
            ((n == 1)) && COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
    esac
} && complete -F _corvane_cli corvane-cli
